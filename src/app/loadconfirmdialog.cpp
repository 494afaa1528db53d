// SPDX-License-Identifier: GPL-3.0-or-later
#include "loadconfirmdialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Asks whether a chosen parameter file should be loaded and shows what it would change. The caller
// fills the dialog through the setters; setDifferences() builds both the summary and the detail
// list, which stays hidden until the details button is switched on. The answer leaves through
// signal_dialog, after which the dialog closes itself.
LoadConfirmDialog::LoadConfirmDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoadConfirmDialog"));
    setMinimumWidth(460);
    QFont font(QStringLiteral("Microsoft YaHei UI"), 12);
    // The question comes first: it is what the dialog asks.
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("label"));
    m_question->setFont(font);
    m_question->setAlignment(Qt::AlignCenter);
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("fileName"));
    m_file->setAlignment(Qt::AlignCenter);
    // File names are shown literally: one containing "<b>" would otherwise be taken for rich text.
    m_file->setTextFormat(Qt::PlainText);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setWordWrap(true);
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->hide();
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_details = new QPushButton(tr("显示差异"), this);
    m_details->setObjectName(QStringLiteral("pushButton_details"));
    m_details->setCheckable(true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("differences"));
    m_list->setRootIsDecorated(false);
    // Also gives the list its four columns, so it has to follow the list's creation.
    setComparedWithHandset(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumHeight(220);
    m_list->setAccessibleName(tr("差异"));
    m_list->hide();

    m_readBack = new QCheckBox(tr("写入后读回并比较"), this);
    m_readBack->setObjectName(QStringLiteral("readBackCheck"));

    auto *yes = new QPushButton(tr("是"), this);
    yes->setObjectName(QStringLiteral("pushButton_yes"));
    auto *no = new QPushButton(tr("否"), this);
    no->setObjectName(QStringLiteral("pushButton_no"));
    for (QPushButton *b : {yes, no, m_details})
        b->setMinimumSize(100, 30);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_details);
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addWidget(m_file);
    layout->addWidget(m_notes);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_readBack);
    layout->addLayout(buttons);

    connect(yes, &QPushButton::clicked, this, [this] {
        // Emitted before accept(), so a directly connected slot can still read readBackBox() while
        // the dialog is open.
        emit signal_dialog(true);
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        emit signal_dialog(false);
        // No closes with accept() as well, so the dialog's result code does not tell the two
        // answers apart; only the signal does.
        accept();
    });
    connect(m_details, &QPushButton::toggled, this, &LoadConfirmDialog::toggleDetails);
}

void LoadConfirmDialog::setQuestion(const QString &text)
{
    m_question->setText(text);
}

void LoadConfirmDialog::setFileName(const QString &name)
{
    m_file->setText(tr("文件：%1").arg(name));
}

void LoadConfirmDialog::setDifferences(const QVector<LoadDifference> &differences,
                                       const std::function<QString(int)> &pageName)
{
    // Removes the rows but keeps the header, so labels set by setComparedWithHandset() survive.
    m_list->clear();
    // The order page, field, shown, file must match the header labels.
    for (const LoadDifference &d : differences)
        m_list->addTopLevelItem(
            new QTreeWidgetItem(QStringList{pageName(d.page), d.field, d.shown, d.file}));
    // Done after the rows are in, since the widths come from their contents.
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    if (differences.isEmpty()) {
        m_summary->setText(tr("文件中的值与页面中的值相同。"));
        m_details->hide();
        return;
    }
    QStringList pages;
    // Two differences on one page and one on another give two parts here and a total of 3 in the
    // summary.
    for (const auto &count : LoadComparison::countsByPage(differences))
        pages << tr("%1：%2 项").arg(pageName(count.first)).arg(count.second);
    // The number goes in first and the page texts last, so a percent sign in a caption is not
    // replaced by this chain.
    m_summary->setText(tr("与页面中的值相比，文件将改变 %1 项：%2")
                           .arg(differences.size())
                           .arg(pages.join(tr("，"))));
    // Brings the button back if an earlier call with no differences had hidden it.
    m_details->show();
}

void LoadConfirmDialog::setComparedWithHandset(bool handset)
{
    // Changes only the caption of the third column; the caller must pass values of the matching
    // origin to setDifferences().
    m_list->setHeaderLabels({tr("页面"), tr("项目"),
                             handset ? tr("遥控器中的值") : tr("页面中的值"), tr("文件中的值")});
}

void LoadConfirmDialog::setNotes(const QStringList &notes)
{
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
}

QString LoadConfirmDialog::notes() const
{
    return m_notes->text();
}

QString LoadConfirmDialog::summary() const
{
    return m_summary->text();
}

void LoadConfirmDialog::toggleDetails()
{
    // The button holds the state; the list's isVisible() would be false whenever the dialog itself
    // is not showing.
    const bool show = m_details->isChecked();
    m_list->setVisible(show);
    m_details->setText(show ? tr("隐藏差异") : tr("显示差异"));
    if (show) {
        // Wide enough for every column, as far as the screen allows.
        const int columns = m_list->header()->length() + 2 * m_list->frameWidth() + 40;
        // Only ever grows: with columns needing 700, a dialog 500 wide becomes 700 and one 900
        // wide stays so. The height becomes at least 420.
        resize(qMax(width(), columns), qMax(height(), 420));
    } else {
        // With the list hidden the dialog returns to the size its layout asks for, which also
        // drops a size the user had dragged it to.
        adjustSize();
    }
}
