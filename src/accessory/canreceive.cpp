// SPDX-License-Identifier: GPL-3.0-or-later
#include "canreceive.h"

#include "link/byteorder.h"
#include "ui_canreceive.h"
#include "widgets/accessiblename.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

canReceive::canReceive(QWidget *parent) : QDialog(parent), ui(new Ui::canReceive)
{
    ui->setupUi(this);
    setFixedSize(715, 394);
    auto *note = new QLabel(tr("只显示最新的 %1 帧").arg(MaxFrames), ui->scrollAreaWidgetContents);
    note->setObjectName(QStringLiteral("label_history"));
    ui->verticalLayout_2->addWidget(note);
    // Nobody undoes a received frame, and the undo history would keep every
    // line that ever came.
    ui->textEdit->setUndoRedoEnabled(false);
    // The newest lines stay in sight unless the user scrolls up to read. The
    // layout of new lines runs on after they are added, so the bottom is
    // followed as it moves.
    QScrollBar *bar = ui->textEdit->verticalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, bar] { m_follow = bar->sliderPosition() >= bar->maximum(); });
    connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_follow) bar->setValue(maximum);
    });
    m_update.setInterval(UpdateInterval);
    connect(&m_update, &QTimer::timeout, this, &canReceive::showPending);
    AccessibleName::set(ui->lineEdit, {ui->label_count->text()});
    ui->textEdit->setAccessibleName(windowTitle());
    // Only a frame around the text, which scrolls itself.
    ui->scrollArea->setFocusPolicy(Qt::NoFocus);
}

canReceive::~canReceive()
{
    delete ui;
}

QString canReceive::formatFrame(const QByteArray &payload)
{
    // Bytes missing at the end of a short payload read as 0.
    auto byteAt = [&payload](int i) -> quint32 {
        return i < payload.size() ? quint8(payload.at(i)) : 0u;
    };
    const quint32 standardId = ByteOrder::u16(payload, 0);
    const quint32 extendedId = ByteOrder::u32(payload, 2);
    const int length = int(byteAt(8));
    QString data;
    for (int i = 0; i < length; ++i)
        data += QStringLiteral("%1 ").arg(byteAt(9 + i), 2, 16, QLatin1Char('0'));
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
        .arg(QStringLiteral("0x%1").arg(standardId, 4, 16, QLatin1Char('0')),
             QStringLiteral("0x%1").arg(extendedId, 8, 16, QLatin1Char('0')),
             byteAt(6) ? QStringLiteral("Extend") : QStringLiteral("Standard"),
             byteAt(7) ? QStringLiteral("REMOTE") : QStringLiteral("DATA"), QString::number(length),
             data);
}

void canReceive::addFrame(const QByteArray &payload)
{
    ++m_count;
    // Lines that would scroll away before the next update are only counted.
    if (m_pending.size() == size_t(MaxFrames)) m_pending.pop_front();
    m_pending.push_back(payload);
    if (!m_update.isActive()) {
        showPending();
        m_update.start();
    }
}

void canReceive::showPending()
{
    if (m_pending.empty()) {
        // A quiet spell: the next frame shows at once.
        m_update.stop();
        return;
    }
    QString lines;
    for (const QByteArray &payload : m_pending) {
        // A frame's line break leaves an empty line before the next frame.
        if (!lines.isEmpty()) lines += QLatin1Char('\n');
        lines += formatFrame(payload);
    }
    m_pending.clear();
    ui->lineEdit->setText(QString::number(m_count));

    QTextDocument *document = ui->textEdit->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // Each batch starts a paragraph of its own after the empty line that the
    // previous frame's line break left.
    if (!document->isEmpty()) cursor.insertBlock();
    cursor.insertText(lines);
    // A module that streams frames for hours must not fill the memory: only
    // the newest lines stay (a frame is its line and an empty one). Lines
    // removed at the top cost a layout of all that stay, so they go in steps.
    if (document->blockCount() > 2 * MaxFrames) {
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            document->blockCount() - 2 * (MaxFrames - TrimStep));
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    if (m_follow)
        ui->textEdit->verticalScrollBar()->setValue(ui->textEdit->verticalScrollBar()->maximum());
}

QString canReceive::text() const
{
    return ui->textEdit->toPlainText();
}

void canReceive::on_pushButton_clicked()
{
    m_count = 0;
    m_pending.clear();
    m_update.stop();
    m_follow = true;
    ui->lineEdit->setText(QStringLiteral("0"));
    ui->textEdit->clear();
}
