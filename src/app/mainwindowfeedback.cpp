// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of the link's work: the status line, page writes with
// their results, and the questions before unwritten edits would be lost.
#include "mainwindow.h"

#include "app/applog.h"
#include "app/connectiontexts.h"
#include "app/windowmemory.h"
#include "data/accessorycodec.h"
#include "dialogs/prompts.h"
#include "dialogs/mdlg.h"
#include "link/handsetlink.h"
#include "app/hubpages.h"
#include "app/statusline.h"
#include "app/unwrittenedits.h"
#include "app/writereport.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/parameterpage.h"

#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QSet>

// Turns the outcomes of writes and read-backs into status line texts and message boxes, asks the
// user before a write, a reset or the loss of edits, and keeps the window title and connection
// display current. The two write reports switch on the outcome's kind first and look at its reason
// afterwards, for a refusal; a finished write goes on to the read-back report, which may replace
// the status text just set. Box answers come back through m_dialogResult, while m_closing silences
// the write reports and turns a late yes into a no.
void MainWindow::showPageWrite(PageId id, const Outcome &outcome)
{
    if (m_closing) return;
    const int page = pageNumber(id);
    const QString caption = m_hub ? m_hub->caption(page) : QString::number(page);
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        m_statusLine->showResult(outcome.sent == 1
                                     ? tr("%1：已写入 1 项设置").arg(caption)
                                     : tr("%1：已写入 %2 项设置").arg(caption).arg(outcome.sent));
        // Comes after the result line on purpose: without a read-back the call returns at once and
        // that line stays, otherwise its own text takes over.
        showReadBack(outcome.readBack, caption);
        return;
    case Outcome::Kind::Lost:
        m_statusLine->showResult(
            tr("写入已停止：遥控器已断开，已发送 %1 / %2 帧").arg(outcome.sent).arg(outcome.total));
        // A single page is both the whole write and its only part, so the same two counts are
        // given twice.
        reportStoppedWrite(outcome.sent, outcome.total, {{caption, outcome.sent, outcome.total}});
        return;
    case Outcome::Kind::Cancelled:
        return;
    case Outcome::Kind::Refused:
        // Only a refusal leaves this switch; the one below then picks the text by reason.
        break;
    }
    switch (outcome.reason) {
    case Outcome::Reason::NoSuchPage:
        qCDebug(lcApp) << "write: no page" << page << "on this handset";
        m_statusLine->showResult(tr("%1：此遥控器没有这一页，未写入").arg(caption));
        return;
    case Outcome::Reason::WrongListLength:
        m_statusLine->showResult(tr("%1：未写入，页面给出 %2 项数据，应为 %3 项")
                                     .arg(caption)
                                     .arg(outcome.listLength)
                                     .arg(outcome.expectedLength));
        return;
    case Outcome::Reason::NotConnected:
        // Nothing went out: the edits and their marks stay for a later write.
        showNotConnected(tr("%1：未写入任何设置，遥控器未连接。").arg(caption));
        return;
    default:
        return;
    }
}

// Returns whether the outcome was reported. False means nothing was shown: the window is closing,
// or the write was refused for a reason other than a missing connection.
bool MainWindow::showWriteAll(const Outcome &outcome)
{
    if (m_closing) return false;
    // How far each page got, those not reached too.
    QVector<PageWrite> reached;
    for (const Outcome::PageCount &c : outcome.pages)
        reached.append({pageTitle(pageNumber(c.page)), c.sent, c.total});
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        m_statusLine->showResult(tr("配置文件已写入遥控器：已发送 %1 帧").arg(outcome.sent));
        showReadBack(outcome.readBack, tr("配置文件"));
        return true;
    case Outcome::Kind::Lost:
        m_statusLine->showResult(
            tr("写入已停止：遥控器已断开，已发送 %1 / %2 帧").arg(outcome.sent).arg(outcome.total));
        reportStoppedWrite(outcome.sent, outcome.total, reached);
        return true;
    case Outcome::Kind::Cancelled:
        // A cancel caused by closing gets no box, as there is no one left to tell; a cancel by the
        // user gets the counts for each page.
        if (outcome.reason == Outcome::Reason::Closing) return false;
        m_statusLine->showResult(
            tr("已取消写入配置文件：已发送 %1 / %2 帧").arg(outcome.sent).arg(outcome.total));
        Prompts::information(this, WriteReport::cancelledTitle(),
                             WriteReport::cancelled(outcome.sent, outcome.total, reached));
        return true;
    case Outcome::Kind::Refused:
        break;
    }
    if (outcome.reason != Outcome::Reason::NotConnected) return false;
    showNotConnected(tr("配置文件未写入：遥控器未连接，未发送任何帧。"));
    return true;
}

// Asks about the page now shown only. Without a hub, while closing, or when the index stands for
// no known page, there is nothing to ask and leaving is allowed.
bool MainWindow::mayLeavePage()
{
    if (!m_hub || m_closing) return true;
    const std::optional<PageId> page = pageFromNumber(m_hub->pageIndex());
    return !page || m_session->mayLoseEdits({*page});
}

// Unlike leaving a page, closing puts every changed page to the session in one question. Changed
// keys that match no page id are skipped.
bool MainWindow::mayClose()
{
    if (!m_hub) return true;
    QList<PageId> pages;
    for (int page : m_hub->editTracker()->changedKeys())
        if (const std::optional<PageId> id = pageFromNumber(page)) pages << *id;
    return m_session->mayLoseEdits(pages);
}

// --- The session's questions ------------------------------------------------------

bool MainWindow::confirmWrite(PageId)
{
    MDlg dlg(true, this);
    dlg.setStyleSheet(m_styleSheet);
    dlg.setWindowTitle(tr("写入数据"));
    dlg.setText(tr("确认要写入数据吗!"));
    QCheckBox *readBack = dlg.addCheckBox(QStringLiteral("readBackCheck"), tr("写入后读回并比较"));
    readBack->setChecked(WindowMemory::readBackWrites());
    // Must be connected before the box runs, because the answer is read from m_dialogResult as
    // soon as exec returns.
    connect(&dlg, &MDlg::signal_dialog, this, &MainWindow::slot_dialog);
    Prompts::exec(&dlg);
    // Taking the answer also resets it to false, so a yes given here cannot answer the next
    // question.
    const bool yes = std::exchange(m_dialogResult, false) && !m_closing;
    // The choice is kept when the user said yes with it.
    if (yes) WindowMemory::setReadBackWrites(readBack->isChecked());
    return yes;
}

// Reads the stored choice, not a check box. confirmWrite stores it before returning yes, so a
// write that follows sees what the user just agreed to.
bool MainWindow::readBackAfterWrite() const
{
    return WindowMemory::readBackWrites();
}

// Silence is reported before differences: with an answer missing, the comparison cannot confirm
// the write.
void MainWindow::showReadBack(const Outcome::ReadBack &readBack, const QString &what)
{
    if (!readBack.ran || m_closing) return;
    if (!readBack.answered()) {
        QStringList codes;
        // Two hexadecimal digits, padded with a zero: code 10 becomes "0a", then "0A".
        for (quint8 code : readBack.silent)
            codes << QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        // Both texts go into one arg call, so a percent sign inside the caption is not taken for
        // the next placeholder.
        const QString text =
            tr("%1：已写入，但遥控器在 1 秒内没有回应读回（%2），无法确认数值是否生效。")
                .arg(what, codes.join(QStringLiteral(", ")));
        m_statusLine->showResult(text);
        Prompts::warning(this, tr("写入后读回"), text);
        return;
    }
    if (readBack.differences.isEmpty()) {
        m_statusLine->showResult(tr("%1：已写入并读回").arg(what));
        return;
    }
    QStringList lines;
    // The left value is shown as the written one and the right as the one read back; swapping them
    // would reverse the message.
    for (const ParameterDifference &d : readBack.differences)
        lines << tr("%1 – %2：写入 %3，读回 %4")
                     .arg(ParameterCompare::pageTitle(d.page), d.label, d.left, d.right);
    m_statusLine->showResult(tr("%1：%2 项设置未生效").arg(what).arg(readBack.differences.size()));
    Prompts::warning(this, tr("写入后读回"),
                     tr("以下设置写入后读回的值不同：") + QLatin1Char('\n') +
                         lines.join(QLatin1Char('\n')));
}

bool MainWindow::confirmFactoryReset()
{
    // A reset cannot be undone: one stray Return or Space must not do it.
    return confirm(tr("恢复出厂设置"), tr("确认要恢复出厂设置吗！"), false);
}

// Only translates the user's choice for the session; nothing is written or discarded here. Stay is
// also the result for any value the switch does not handle.
SessionQuestions::EditsChoice MainWindow::unwrittenEdits(const QList<PageId> &pages)
{
    QStringList captions;
    for (PageId page : pages)
        captions << (m_hub ? m_hub->caption(pageNumber(page)) : QString::number(pageNumber(page)));
    switch (UnwrittenEdits::ask(this, m_styleSheet, captions)) {
    case UnwrittenEdits::Choice::Write:
        return EditsChoice::Write;
    case UnwrittenEdits::Choice::Discard:
        return EditsChoice::Discard;
    case UnwrittenEdits::Choice::Stay:
        break;
    }
    return EditsChoice::Stay;
}

// The flag changes only the box title, so it names the action the user started.
void MainWindow::refreshCanFramesFirst(bool writeAll)
{
    const QString text = tr("refresh the CAN frames first, nothing written!");
    m_statusLine->showResult(text);
    Prompts::warning(this, writeAll ? tr("写入配置文件") : tr("写入数据"), text);
}

void MainWindow::incompleteData(PageId page)
{
    const QString text =
        tr("%1: incomplete data, nothing written!").arg(pageTitle(pageNumber(page)));
    m_statusLine->showResult(text);
    Prompts::warning(this, tr("写入配置文件"), text);
}

void MainWindow::writing(PageId, bool started)
{
    // The accessory page's write takes a while: a note without buttons.
    if (!started) {
        // Deleting a null pointer does nothing, so an end without a note on screen is harmless.
        delete m_writingNote.data();
        return;
    }
    m_writingNote = new MDlg(false, this);
    m_writingNote->setStyleSheet(m_styleSheet);
    m_writingNote->setText(tr("正在写入中..."));
    // Shown without exec, so the call returns and the write can go on beneath the note.
    m_writingNote->show();
}

void MainWindow::showChangedPages()
{
    // The title names the pages whose edits the handset does not hold yet.
    QStringList changed;
    if (m_hub)
        for (int page : m_hub->editTracker()->changedKeys())
            changed << m_hub->caption(page);
    // With no changed page, or no hub, the plain title comes back, which also clears an earlier
    // list.
    setWindowTitle(changed.isEmpty()
                       ? m_title
                       : tr("%1 - 未写入的修改：%2").arg(m_title, changed.join(tr("、"))));
}

// The heading is looked up by its object name on each call and skipped when no such label exists.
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
    // What the pages show; the set itself stays as it is.
    ParameterSet shown = m_data;
    // Fills the copy, so values that no page stores keep what m_data holds.
    m_pages->storeShown(shown);
    return shown;
}
