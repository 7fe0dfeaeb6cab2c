/*
 * Makes one Qt widget for one design place, choosing the class and its fixed settings by the
 * place's kind. Only the text, and in one case the name, is read besides the kind: position, size
 * and font are left to DesignScale::place. The parent widget must exist first, and Qt's parent
 * ownership then deletes the control with it.
 */
#include "designcontrols.h"

#include "clicklabel.h"
#include "memo.h"
#include "spinner.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>

namespace herdcalc {

QWidget* createDesignControl(const DesignPlace& place, QWidget* parent) {
    const QString text = QString::fromStdString(place.text);
    switch (place.kind) {
    case ControlKind::Panel:
    case ControlKind::BorderPanel:
    case ControlKind::WhitePanel: {
        auto* panel = new QFrame(parent);
        // A plain child widget lets its parent show through unless it fills its own background; a
        // panel laid over other controls needs this to hide them.
        panel->setAutoFillBackground(true);
        if (place.kind == ControlKind::Panel) {
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        } else {
            panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        if (place.kind == ControlKind::WhitePanel) {
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, Qt::white);
            panel->setPalette(palette);
        }
        return panel;
    }
    case ControlKind::Label: {
        // Names and typed texts are shown as they are, never as markup.
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::CaptionLabel:
        return new ClickLabel(text, parent);
    case ControlKind::ValueLabel: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        // Base is the background colour of entry fields, so a result stands out from the panel
        // around it.
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        label->setPalette(palette);
        label->setAlignment(Qt::AlignVCenter |
                            (place.name == "SalesWtLabel" ? Qt::AlignLeft : Qt::AlignRight));
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::Edit:
        return new QLineEdit(text, parent);
    case ControlKind::Spinner:
        return new Spinner(parent);
    case ControlKind::Memo:
    case ControlKind::PrintBuffer: {
        auto* memo = new Memo(parent);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A text longer than the message memo can be scrolled, with a bar
        // that shows there is more.
        memo->setVerticalScrollBarPolicy(place.kind == ControlKind::Memo ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
        // The message memo folds long lines at its own width; the print buffer keeps each line
        // whole, however narrow the control is.
        memo->setLineWrapMode(place.kind == ControlKind::Memo ? QPlainTextEdit::WidgetWidth
                                                              : QPlainTextEdit::NoWrap);
        return memo;
    }
    case ControlKind::Cover: {
        auto* cover = new QWidget(parent);
        cover->setAutoFillBackground(true);
        return cover;
    }
    case ControlKind::PageControl: {
        auto* pages = new QTabWidget(parent);
        pages->setAutoFillBackground(true); // covers the result rows, tab row included
        return pages;
    }
    case ControlKind::TabSheet: {
        // Made without a parent because addTab takes the sheet over. The parent passed in must be
        // the QTabWidget made for the page control, which is why that place comes before its
        // sheets.
        auto* sheet = new QWidget;
        qobject_cast<QTabWidget*>(parent)->addTab(sheet, text);
        return sheet;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::ListBox: {
        // A model lists the cases: a file of any length is listed in one pass.
        auto* list = new QListView(parent);
        // The view may measure one row and use its height for all, instead of asking the model for
        // the size of each.
        list->setUniformItemSizes(true);
        list->setLayoutMode(QListView::Batched); // a large list is laid out between events
        // A million cases are laid out in 50 batches, and the window can handle input between
        // them.
        list->setBatchSize(20000);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return list;
    }
    }
    // Every kind in the enum returns from the switch. Having no default there lets a compiler warn
    // when a new kind is not handled.
    return new QWidget(parent);
}

} // namespace herdcalc
