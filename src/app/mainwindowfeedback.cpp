// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of the link's work: the status line, page writes with
// their results, and the questions before unwritten edits would be lost.
#include "mainwindow.h"

#include "app/applog.h"
#include "app/connectiontexts.h"
#include "data/accessorycodec.h"
#include "dialogs/prompts.h"
#include "dialogs/mdlg.h"
#include "link/handsetlink.h"
#include "app/statusline.h"
#include "app/unwrittenedits.h"
#include "app/writereport.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/parameterpage.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>

bool MainWindow::writePage(int page)
{
    ParameterPage *p = m_hub ? m_hub->page(page) : nullptr;
    const QString caption = m_hub ? m_hub->caption(page) : QString::number(page);
    if (!p) {
        qCDebug(lcApp) << "write: no page" << page << "on this handset";
        m_statusLine->showResult(tr("%1：此遥控器没有这一页，未写入").arg(caption));
        return false;
    }
    if (!framesFetchedFor(page, tr("写入数据"))) return false;
    const QList<QByteArray> items = p->writeList();
    const int frames = m_data.canFrames.size();
    const int expected = Sequences::expectedWriteLength(page, frames);
    if (items.size() != expected) {
        qCDebug(lcApp) << "write list of page" << page << "has" << items.size() << "items";
        m_statusLine->showResult(tr("%1：未写入，页面给出 %2 项数据，应为 %3 项")
                                     .arg(caption)
                                     .arg(items.size())
                                     .arg(expected));
        return false;
    }
    QPointer<MDlg> note;
    if (page == 6) {
        note = new MDlg(false, this);
        note->setStyleSheet(m_styleSheet);
        note->setText(tr("正在写入中..."));
        note->show();
    }
    const Sequence steps = Sequences::writePage(page, frames);
    int sent = 0;
    const bool complete = run(steps, items, &sent);
    delete note;
    if (!complete) {
        if (!m_closing && m_link->state() == HandsetLink::State::Lost) {
            m_statusLine->showResult(
                tr("写入已停止：遥控器已断开，已发送 %1 / %2 帧").arg(sent).arg(steps.size()));
            reportStoppedWrite(sent, steps.size(), {{caption, sent, int(steps.size())}});
        }
        return false;
    }
    if (m_hub) m_hub->editTracker()->settle(page);
    m_statusLine->showResult(sent == 1 ? tr("%1：已写入 1 项设置").arg(caption)
                                       : tr("%1：已写入 %2 项设置").arg(caption).arg(sent));
    return true;
}

bool MainWindow::framesFetchedFor(int page, const QString &title)
{
    // The accessory page's list holds only the frames fetched so far; written
    // before the rest are fetched, it would tell the handset it has fewer.
    if (page != 6 || AccessoryCodec::framesFetched(m_data)) return true;
    qCWarning(lcApp) << "write stopped:" << m_data.CANFrameCnt << "frames reported,"
                     << m_data.canFrames.size() << "fetched";
    const QString text = tr("refresh the CAN frames first, nothing written!");
    m_statusLine->showResult(text);
    Prompts::warning(this, title, text);
    return false;
}

bool MainWindow::mayLeavePage()
{
    if (!m_hub || m_closing) return true;
    EditTracker *edits = m_hub->editTracker();
    const int page = m_hub->pageIndex();
    if (!edits->needsAsking(page)) return true;
    switch (UnwrittenEdits::ask(this, m_styleSheet, {m_hub->caption(page)})) {
    case UnwrittenEdits::Choice::Write:
        // A write the page refuses keeps the user on the page with the edits.
        return writePage(page) && !m_closing;
    case UnwrittenEdits::Choice::Discard:
        edits->dismiss(page);
        return true;
    case UnwrittenEdits::Choice::Stay:
        break;
    }
    return false;
}

bool MainWindow::mayClose()
{
    if (!m_hub) return true;
    EditTracker *edits = m_hub->editTracker();
    QList<int> pages;
    QStringList captions;
    for (int page : edits->changedKeys()) {
        if (!edits->needsAsking(page)) continue;
        pages << page;
        captions << m_hub->caption(page);
    }
    if (pages.isEmpty()) return true;
    switch (UnwrittenEdits::ask(this, m_styleSheet, captions)) {
    case UnwrittenEdits::Choice::Write:
        for (int page : pages)
            if (!writePage(page) || m_closing) return false;
        return true;
    case UnwrittenEdits::Choice::Discard:
        return true;
    case UnwrittenEdits::Choice::Stay:
        break;
    }
    return false;
}

void MainWindow::showChangedPages()
{
    // The title names the pages whose edits the handset does not hold yet.
    QStringList changed;
    if (m_hub)
        for (int page : m_hub->editTracker()->changedKeys())
            changed << m_hub->caption(page);
    setWindowTitle(changed.isEmpty()
                       ? m_title
                       : tr("%1 - 未写入的修改：%2").arg(m_title, changed.join(tr("、"))));
}

void MainWindow::showConnection()
{
    // The model counts once its view stands; an unknown answer is no model.
    const QString model = m_hub && m_modelList.contains(m_modelId) ? m_modelId : QString();
    m_statusLine->setConnection(m_link->state(), m_link->portName(), model, m_data.m_module);
    // The start screen's heading says what the status line says.
    if (auto *heading = findChild<QLabel *>(QStringLiteral("label_state")))
        heading->setText(ConnectionTexts::heading(m_link->state()));
}

ParameterSet MainWindow::shownParameters()
{
    // The pages store their widgets while they build their lists; the set
    // itself must not change by looking.
    const ParameterSet kept = m_data;
    QSet<ParameterPage *> asked;
    for (int i = 0; i <= 6; ++i) {
        ParameterPage *page = m_hub ? m_hub->page(i) : nullptr;
        if (page && !asked.contains(page)) {
            asked.insert(page);
            page->writeList();
        }
    }
    const ParameterSet shown = m_data;
    m_data = kept;
    return shown;
}
