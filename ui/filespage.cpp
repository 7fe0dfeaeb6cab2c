#include "filespage.h"

#include "casedocument.h"
#include "focuscycle.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <thread>

namespace herdcalc {

namespace {
constexpr char kCloseItem[] = "CLICK TO CLOSE";
enum Tab { OpenTab, SaveTab, DeleteTab, CloseTab };
} // namespace

FilesPage::FilesPage(const FilesPageControls& controls, CaseDocument& document,
                     std::string dataFile, QWidget* window)
    : QObject(window), m_window(window), m_document(document), m_file(dataFile),
      m_cases(new CaseListingStore(std::move(dataFile), this)), m_page(controls.page),
      m_openList(controls.openList), m_deleteList(controls.deleteList), m_openModel(kCloseItem),
      m_saveEdit(controls.saveEdit), m_saveButton(controls.saveButton),
      m_pleaseName(controls.pleaseName), m_closeButton(controls.closeButton),
      m_filesButton(controls.filesButton), m_cover(controls.cover),
      m_focusCycle(new FocusCycle([this] { return controlsInFront(); }, this)),
      m_question(questionBox(window)) {
    m_openModel.setStore(m_cases);
    m_deleteModel.setStore(m_cases);
    m_openList->setModel(&m_openModel);
    m_deleteList->setModel(&m_deleteModel);
    // File operations run on a thread of their own: a lock another program
    // holds is waited for there, and the window says so.
    m_file.setLockWaiter([held = m_lockHeld](std::chrono::milliseconds pause) {
        held->store(true);
        std::this_thread::sleep_for(pause);
    });
    connectHandlers();
    connectKeyboard();
    m_page->installEventFilter(this);
}

void FilesPage::connectHandlers() {
    connect(m_filesButton, &QPushButton::clicked, this, &FilesPage::Button1Click);
    connect(m_saveButton, &QPushButton::clicked, this, &FilesPage::SaveButtonClick);
    connect(m_saveEdit, &QLineEdit::returnPressed, this, &FilesPage::SaveButtonClick);
    connect(m_pleaseName, &QPushButton::clicked, this, &FilesPage::PleasenameButtonClick);
    connect(m_closeButton, &QPushButton::clicked, this, &FilesPage::Button6Click);
    // A click chooses; filling and clearing the lists in code chooses nothing.
    connect(m_openList, &QListView::clicked, this,
            [this](const QModelIndex& index) { OpenListBoxClick(index.row()); });
    connect(m_deleteList, &QListView::clicked, this,
            [this](const QModelIndex& index) { DeleteListBoxClick(index.row()); });
}

void FilesPage::connectKeyboard() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_page->tabBar(), m_openList, m_saveEdit, m_saveButton,
                                         m_pleaseName, m_deleteList, m_closeButton}) {
        m_focusCycle->watch(control);
        control->installEventFilter(this);
    }
}

// The page's tab bar, then the controls of the tab in front.
QList<QWidget*> FilesPage::controlsInFront() const {
    QList<QWidget*> controls{m_page->tabBar()};
    switch (m_page->currentIndex()) {
    case OpenTab:
        controls << m_openList;
        break;
    case SaveTab:
        controls << m_saveEdit << m_saveButton << m_pleaseName;
        break;
    case DeleteTab:
        controls << m_deleteList;
        break;
    default:
        controls << m_closeButton;
    }
    return controls;
}

bool FilesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::ShowToParent) m_cover->show();
    if (watched == m_page && event->type() == QEvent::HideToParent) m_cover->hide();
    if (event->type() != QEvent::KeyPress || watched == m_page) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Tab and Ctrl+Shift+Tab bring the next or previous tab to the front.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        (key->modifiers() & Qt::ControlModifier)) {
        const int step = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)
                             ? m_page->count() - 1
                             : 1;
        m_page->setCurrentIndex((m_page->currentIndex() + step) % m_page->count());
        focusIntoPage();
        return true;
    }
    // Enter or Space on a list's current item acts as a click on it.
    auto* list = qobject_cast<QListView*>(watched);
    const bool choose =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (!list || !choose || key->modifiers() != Qt::NoModifier) return false;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid()) return true;
    if (list == m_openList)
        OpenListBoxClick(current.row());
    else
        DeleteListBoxClick(current.row());
    return true;
}

template <class Flow> void FilesPage::guarded(Flow flow) {
    try {
        flow();
    } catch (const CaseFileSearchCancelled&) {
        // The user's own Cancel: nothing was written, nothing to report.
    } catch (const std::exception& e) {
        emit errorReported(QString::fromStdString(e.what()));
    }
}

namespace {

// What a file operation on a thread of its own gives back: its result, or
// what it threw, to be thrown again on the window's thread.
template <class R> struct Outcome {
    std::optional<R> value;
    std::exception_ptr error;
};

// A case file operation this long shows that the window is busy.
constexpr int kQuietFileMs = 150;
// A file operation this short is waited for without the event loop: no
// other work of the window (a long list laid out in batches) runs in
// between to hold it up, and the window stands still no longer than this.
constexpr int kShortFileMs = 40;

// The program's own change of the file, from its start until the listing
// has followed it.
struct OwnChange {
    explicit OwnChange(CaseListingStore& store) : store(store) { store.setOwnChangeUnderWay(true); }
    ~OwnChange() { store.setOwnChangeUnderWay(false); }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;
    CaseListingStore& store;
};

} // namespace

template <class Work> auto FilesPage::onTheFile(Work work) -> decltype(work()) {
    using R = decltype(work());
    m_lockHeld->store(false);
    QFuture<Outcome<R>> future = m_fileThread.run([work]() mutable {
        Outcome<R> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    QElapsedTimer clock;
    clock.start();
    while (!future.isFinished() && !m_lockHeld->load() && clock.elapsed() < kShortFileMs)
        QThread::usleep(200);
    if (!future.isFinished()) {
        // The window goes on painting; the user's keys and clicks wait.
        QEventLoop loop;
        QFutureWatcher<Outcome<R>> watcher;
        connect(&watcher, &QFutureWatcher<Outcome<R>>::finished, &loop, &QEventLoop::quit);
        QTimer notice;
        connect(&notice, &QTimer::timeout, this, [this, &clock, &loop] {
            if (!m_lockHeld->load() && clock.elapsed() < kQuietFileMs) return;
            const bool shown = m_busy;
            showBusy();
            // A Cancel shown takes the user's click: the modal notice
            // still holds back every other window's input.
            if (!shown && m_cancel) loop.quit();
        });
        notice.start(20);
        watcher.setFuture(future);
        while (!future.isFinished())
            loop.exec(m_busy && m_cancel ? QEventLoop::AllEvents
                                         : QEventLoop::ExcludeUserInputEvents);
    }
    delete m_busy;                            // the wait, if any, is over
    Outcome<R> outcome = future.takeResult(); // moved, not copied: a listing is large
    if (outcome.error) std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

template <class Work>
auto FilesPage::onTheFileCancellable(Work work) -> decltype(work(std::function<bool()>{})) {
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    struct Done {
        std::shared_ptr<std::atomic<bool>>& flag;
        ~Done() { flag.reset(); }
    } done{m_cancel};
    return onTheFile([work, cancel]() mutable {
        return work(std::function<bool()>([cancel] { return !cancel->load(); }));
    });
}

void FilesPage::showBusy() {
    const QString file = QFileInfo(QString::fromStdString(m_file.path())).fileName();
    const QString text =
        m_lockHeld->load()
            ? QStringLiteral("Waiting for %1, which another program is using…").arg(file)
            : QStringLiteral("Working on %1…").arg(file);
    if (!m_busy) {
        m_busy = new QProgressDialog(text, QString(), 0, 0, m_window);
        m_busy->setObjectName("fileWaitDialog");
        m_busy->setWindowTitle(applicationTitleText());
        m_busy->setWindowModality(Qt::ApplicationModal);
        if (m_cancel) {
            // Only what merely reads can stop half way: the file stays as it was.
            m_busy->setCancelButtonText("Cancel");
            connect(m_busy, &QProgressDialog::canceled, this,
                    [cancel = m_cancel] { cancel->store(true); });
        } else {
            m_busy->setCancelButton(nullptr);
        }
        m_busy->setMinimumDuration(0);
        m_busy->show();
    } else if (m_busy->labelText() != text) {
        m_busy->setLabelText(text);
    }
}

void FilesPage::listTheCases() {
    // Read afresh unless the shared listing is the file as it is.
    const bool current = m_cases->current();
    std::optional<std::pair<CaseListing, FileState>> read =
        onTheFile([this, current]() -> std::optional<std::pair<CaseListing, FileState>> {
            m_file.openCaseFile();
            if (current) return std::nullopt;
            FileState state;
            CaseListing listing(m_file.readAllRecords(&state));
            return std::pair{std::move(listing), state};
        });
    if (read) m_cases->adopt(std::move(read->first), read->second);
    m_openModel.show();
    m_deleteModel.show();
}

void FilesPage::focusIntoPage() {
    // As Tab would: the name box's text is selected, so typing replaces it.
    const QList<QWidget*> controls = controlsInFront();
    controls.value(1, m_page->tabBar())->setFocus(Qt::TabFocusReason);
}

void FilesPage::hidePage() {
    const bool focusInPage = m_page->isAncestorOf(m_window->focusWidget());
    m_page->hide();
    if (focusInPage) m_filesButton->setFocus(Qt::OtherFocusReason);
}

void FilesPage::clearSelection(QListView* list) {
    list->clearSelection();
    // The view may select the item again as it finishes the click or key:
    // the selection goes once that is done.
    QTimer::singleShot(0, list, [list] { list->clearSelection(); });
}

void FilesPage::Button1Click() {
    m_page->show();
    m_openModel.showLeadingItemOnly(); // "CLICK TO CLOSE" alone until the file is read
    m_deleteModel.clear();
    guarded([this] { listTheCases(); });
    focusIntoPage();
}

void FilesPage::showOpenTab() {
    m_page->setCurrentIndex(OpenTab);
    Button1Click();
}

void FilesPage::showSaveTab() {
    m_page->setCurrentIndex(SaveTab);
    Button1Click();
}

void FilesPage::OpenListBoxClick(int row) {
    guarded([this, row] {
        if (const std::optional<size_t> n = m_openModel.caseAt(row)) {
            const CaseListing& listing = m_openModel.listing();
            if (m_cases->current()) {
                emit openRequested(listing.record(*n)); // the list is the file as it is
            } else {
                // The record chosen: the k-th of its name, as the list counted them.
                const std::string name = listing.nameBytes(*n);
                const size_t k = std::max<uint32_t>(listing.occurrence(*n), 1) - 1;
                const std::optional<TCaseRecord> record =
                    onTheFile([this, name, k]() -> std::optional<TCaseRecord> {
                        const std::vector<RecordNumber> found = m_file.findCases(name);
                        if (k >= found.size()) return std::nullopt;
                        return m_file.readCase(found[k]);
                    });
                if (record) emit openRequested(*record);
            }
        } else {
            // "CLICK TO CLOSE" is a name like any other; usually none bears it.
            const std::vector<TCaseRecord> records = onTheFile([this] {
                std::vector<TCaseRecord> found;
                for (RecordNumber n : m_file.findCases(kCloseItem))
                    found.push_back(m_file.readCase(n));
                return found;
            });
            for (const TCaseRecord& record : records)
                emit openRequested(record);
        }
        m_file.closeCaseFile();
        m_openModel.clear();
        hidePage();
    });
}

void FilesPage::DeleteListBoxClick(int row) {
    guarded([this, row] {
        const std::optional<size_t> n = m_deleteModel.caseAt(row);
        if (!n) return;
        // A click or a key in the list must not delete unasked.
        const QString question = QStringLiteral("Delete the case \"%1\" from herdcalc.dat?")
                                     .arg(m_deleteModel.text(row));
        if (!m_question(applicationTitleText(), question)) {
            clearSelection(m_deleteList);
            return;
        }
        const CaseListing& listing = m_deleteModel.listing();
        const std::string name = listing.nameBytes(*n);
        const RecordNumber occurrence = std::max<uint32_t>(listing.occurrence(*n), 1);
        const OwnChange change(*m_cases);
        const std::optional<RecordNumber> deleted = onTheFile(
            [this, name, occurrence] { return m_file.deleteCaseNamed(name, occurrence); });
        // The page's lists go first: they are hidden next, and a list of a
        // million rows would follow the change for nothing.
        m_openModel.clear();
        m_deleteModel.clear();
        if (deleted) m_cases->followDelete(static_cast<size_t>(*deleted), m_file);
        emit caseFileChanged();
        m_file.closeCaseFile();
        hidePage();
    });
}

bool FilesPage::confirmSave(const std::string& name) {
    const QStringList notInForce = m_savedInstead ? m_savedInstead() : QStringList();
    if (!notInForce.isEmpty()) {
        const QString lead =
            QStringLiteral("The case will be saved with the values the results use:");
        const QString text = notInForce.size() == 1
                                 ? lead + " " + notInForce.front() + ". Save it?"
                                 : lead + "\n" + notInForce.join("\n") + "\nSave it?";
        if (!m_question(applicationTitleText(), text)) return false;
    }
    // Several cases may bear one name (other programs rely on it), but never
    // without the user's word.
    const bool named =
        m_file.isOpen() &&
        (m_cases->current()
             ? m_cases->listing().find(name, 1) < m_cases->listing().size()
             : onTheFileCancellable([this, name](const std::function<bool()>& keepGoing) {
                   return !m_file.findCases(name, keepGoing).empty();
               }));
    if (named) {
        const QString text =
            QStringLiteral("%1 already holds a case named \"%2\". Save another case of that name?")
                .arg(QFileInfo(QString::fromStdString(m_file.path())).fileName(),
                     QString::fromStdString(nameFromFileBytes(name)));
        if (!m_question(applicationTitleText(), text)) return false;
    }
    return true;
}

void FilesPage::SaveButtonClick() {
    if (m_saveEdit->text().isEmpty()) {
        m_pleaseName->show();
        return;
    }
    guarded([this] {
        const std::string name = CaseDocument::caseNameBytes(m_saveEdit->text());
        if (!confirmSave(name)) return;
        // The case as the document holds it, under the typed name.
        const TCaseRecord record{name, m_document.positions()};
        emit caseTaken();
        const OwnChange change(*m_cases);
        onTheFile([this, record] {
            m_file.appendCase(record);
            return true;
        });
        m_openModel.clear(); // as for a delete
        m_deleteModel.clear();
        m_cases->followSave(record, m_file);
        m_document.markSaved(m_saveEdit->text());
        emit caseFileChanged();
        m_file.closeCaseFile();
        hidePage();
    });
}

void FilesPage::PleasenameButtonClick() {
    m_pleaseName->hide();
    if (m_page->isVisible()) m_saveEdit->setFocus(Qt::OtherFocusReason);
}

void FilesPage::Button6Click() {
    hidePage();
}

} // namespace herdcalc
