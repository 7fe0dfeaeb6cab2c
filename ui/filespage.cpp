#include "filespage.h"

#include "herdcalc.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace herdcalc {

namespace {
constexpr char kCloseItem[] = "CLICK TO CLOSE";
constexpr int kNameBytesRole = Qt::UserRole; // the name's bytes as the file holds them
} // namespace

FilesPage::FilesPage(TForm1& form, std::string dataFile)
    : QObject(&form), m_form(form), m_file(std::move(dataFile)),
      m_page(form.control<QTabWidget>("FilesPageControl")),
      m_openList(form.control<QListWidget>("OpenListBox")),
      m_deleteList(form.control<QListWidget>("DeleteListBox")),
      m_saveEdit(form.control<QLineEdit>("SaveEdit")),
      m_pleaseName(form.control<QPushButton>("PleasenameButton")),
      m_cover(form.control<QWidget>("FilesPageCover")), m_question(questionBox(&form)) {
    connectHandlers();
    m_page->installEventFilter(this);
}

bool FilesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::ShowToParent) m_cover->show();
    if (watched == m_page && event->type() == QEvent::HideToParent) m_cover->hide();
    return QObject::eventFilter(watched, event);
}

void FilesPage::connectHandlers() {
    connect(m_form.control<QPushButton>("Button1"), &QPushButton::clicked, this,
            &FilesPage::Button1Click);
    connect(m_form.control<QPushButton>("SaveButton"), &QPushButton::clicked, this,
            &FilesPage::SaveButtonClick);
    connect(m_saveEdit, &QLineEdit::returnPressed, this, &FilesPage::SaveButtonClick);
    connect(m_pleaseName, &QPushButton::clicked, this, &FilesPage::PleasenameButtonClick);
    connect(m_form.control<QPushButton>("Button6"), &QPushButton::clicked, this,
            &FilesPage::Button6Click);
    // A flow starts only when the user selects one item; filling and clearing
    // the lists in code is done with their signals blocked.
    connect(m_openList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_openList->selectedItems().size() == 1) OpenListBoxClick();
    });
    connect(m_deleteList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_deleteList->selectedItems().size() == 1 && !m_declined) DeleteListBoxClick();
    });
}

template <class Flow> void FilesPage::guarded(Flow flow) {
    try {
        flow();
    } catch (const std::exception& e) {
        m_form.reportError(QString::fromStdString(e.what()));
    }
}

void FilesPage::clearList(QListWidget* list) {
    const QSignalBlocker blocker(list);
    list->clear();
}

void FilesPage::clearSelection(QListWidget* list) {
    const QSignalBlocker blocker(list);
    list->clearSelection();
}

void FilesPage::addName(QListWidget* list, const std::string& fileBytes) {
    const QSignalBlocker blocker(list);
    auto* item = new QListWidgetItem(QString::fromStdString(nameFromFileBytes(fileBytes)), list);
    item->setData(kNameBytesRole, QByteArray::fromStdString(fileBytes));
}

std::string FilesPage::selectedName(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) throw std::runtime_error("List index out of bounds (-1)");
    return selected.first()->data(kNameBytesRole).toByteArray().toStdString();
}

void FilesPage::Button1Click() {
    m_page->show();
    clearList(m_openList);
    clearList(m_deleteList);
    addName(m_openList, kCloseItem);
    guarded([this] {
        m_file.openCaseFile();
        for (const std::string& name : m_file.readCaseNames()) {
            addName(m_openList, name);
            addName(m_deleteList, name);
        }
    });
}

void FilesPage::OpenListBoxClick() {
    guarded([this] {
        const std::string name = selectedName(m_openList);
        // Every case of that name is loaded in turn: the last one decides.
        for (RecordNumber n : m_file.findCases(name))
            m_form.loadCase(m_file.readCase(n));
        m_file.closeCaseFile();
        clearList(m_openList);
        m_page->hide();
    });
}

void FilesPage::DeleteListBoxClick() {
    guarded([this] {
        const std::string name = selectedName(m_deleteList);
        // A click or an arrow key in the list must not delete unasked.
        const QString question = QStringLiteral("Delete the case \"%1\" from herdcalc.dat?")
                                     .arg(m_deleteList->selectedItems().first()->text());
        if (!m_question(TForm1::applicationTitleText(), question)) {
            // The view may select the item again as it finishes the click or
            // key: that is no new choice, and the selection goes once it is done.
            m_declined = true;
            clearSelection(m_deleteList);
            QTimer::singleShot(0, this, [this] {
                clearSelection(m_deleteList);
                m_declined = false;
            });
            return;
        }
        m_file.deleteFirstCase(name); // only the first of that name
        m_file.closeCaseFile();
        clearList(m_deleteList);
        m_page->hide();
    });
}

void FilesPage::SaveButtonClick() {
    if (m_saveEdit->text().isEmpty()) {
        m_pleaseName->show();
        return;
    }
    guarded([this] {
        const TCaseRecord record = m_form.fillCase(m_saveEdit->text());
        m_file.appendCase(record);
        m_file.closeCaseFile();
        clearList(m_openList);
        m_page->hide();
    });
}

void FilesPage::PleasenameButtonClick() {
    m_pleaseName->hide();
}

void FilesPage::Button6Click() {
    m_page->hide();
}

} // namespace herdcalc
