// SPDX-License-Identifier: GPL-3.0-or-later
#include "canreceive.h"

#include "link/byteorder.h"
#include "ui_canreceive.h"

#include <QLabel>
#include <QTextCursor>

canReceive::canReceive(QWidget *parent) : QDialog(parent), ui(new Ui::canReceive)
{
    ui->setupUi(this);
    setFixedSize(715, 394);
    // A module that streams frames for hours must not fill the memory: only
    // the newest lines stay (a frame is its line and an empty one).
    ui->textEdit->document()->setMaximumBlockCount(2 * MaxFrames);
    auto *note = new QLabel(tr("只显示最新的 %1 帧").arg(MaxFrames), ui->scrollAreaWidgetContents);
    note->setObjectName(QStringLiteral("label_history"));
    ui->verticalLayout_2->addWidget(note);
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
             byteAt(7) ? QStringLiteral("REMOTE") : QStringLiteral("DATA"),
             QString::number(length), data);
}

void canReceive::addFrame(const QByteArray &payload)
{
    ++m_count;
    ui->lineEdit->setText(QString::number(m_count));
    QTextCursor cursor(ui->textEdit->document());
    cursor.movePosition(QTextCursor::End);
    // Each frame starts a paragraph of its own after the empty line that the
    // previous frame's line break left.
    if (!ui->textEdit->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(formatFrame(payload));
}

QString canReceive::text() const
{
    return ui->textEdit->toPlainText();
}

void canReceive::on_pushButton_clicked()
{
    m_count = 0;
    ui->lineEdit->setText(QStringLiteral("0"));
    ui->textEdit->clear();
}
