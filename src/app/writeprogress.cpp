// SPDX-License-Identifier: GPL-3.0-or-later
#include "writeprogress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Shows how far a transfer has got and records a request to stop it. The owner of the dialog
// drives it: it calls setPage() when a page begins and frameSent() after each frame, which moves
// the bar and the text count together. Cancelling only sets a flag, so the owner has to look at
// isCancelled() between frames and close the dialog itself.
WriteProgress::WriteProgress(int total, QWidget *parent, bool reading)
    : QDialog(parent), m_reading(reading), m_total(total)
{
    setObjectName(QStringLiteral("writeProgress"));
    setWindowTitle(reading ? tr("读取遥控器") : tr("写入配置文件"));
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    m_page = new QLabel(reading ? tr("读取中...") : tr("写入中..."), this);
    m_page->setObjectName(QStringLiteral("writeProgressPage"));
    m_bar = new QProgressBar(this);
    // With a range of 0 to 0 Qt would show a moving busy bar, so a total of 0 gets 0 to 1.
    m_bar->setRange(0, qMax(1, total));
    m_bar->setValue(0);
    m_bar->setAccessibleName(windowTitle());
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("writeProgressCount"));
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setMinimumSize(100, 30);
    auto *row = new QHBoxLayout;
    row->addWidget(m_count, 1);
    row->addWidget(m_cancel);
    layout->addWidget(m_page);
    layout->addWidget(m_bar);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &WriteProgress::reject);
    showCount();
}

void WriteProgress::setPage(const QString &page)
{
    m_page->setText(m_reading ? tr("正在读取：%1").arg(page) : tr("正在写入：%1").arg(page));
}

void WriteProgress::frameSent()
{
    ++m_sent;
    m_bar->setValue(m_sent);
    showCount();
}

void WriteProgress::reject()
{
    // QDialog::reject() is not called, so the dialog stays open; repeated cancels end here.
    if (m_cancelled) return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_cancel->setText(tr("正在停止..."));
}

void WriteProgress::showCount()
{
    m_count->setText(tr("已发送 %1 / %2 帧").arg(m_sent).arg(m_total));
}
