// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading parameter files from the hub's buttons.
#include "mainwindow.h"

#include "app/applog.h"
#include "app/loadconfirmdialog.h"
#include "app/statusline.h"
#include "app/unreadpages.h"
#include "app/windowmemory.h"
#include "app/writeprogress.h"
#include "data/appfolder.h"
#include "data/lastpathfile.h"
#include "data/parametercompare.h"
#include "data/parameterfile.h"
#include "data/saveleftovers.h"
#include "dialogs/prompts.h"
#include "link/safefile.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/loadcomparison.h"
#include "pages/parameterpage.h"
#include "session/handsetsession.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>

void MainWindow::slot_saveConfigFile()
{
    // A save is a backup: pages never read from the handset are read first
    // when the user wants, before the file is chosen.
    const QList<PageId> unread =
        m_session->isConnected() ? m_session->unreadPages() : QList<PageId>();
    if (!unread.isEmpty()) {
        QStringList captions;
        for (PageId page : unread)
            captions << (m_hub ? m_hub->caption(pageNumber(page))
                               : QString::number(pageNumber(page)));
        switch (UnreadPages::ask(this, m_styleSheet, captions)) {
        case UnreadPages::Choice::Cancel:
            return;
        case UnreadPages::Choice::SaveAsIs:
            break;
        case UnreadPages::Choice::Read: {
            QPointer<MainWindow> self(this);
            HandsetSession::WriteAllWatch watch = writeAllWatch();
            watch.started = [this](int total) {
                m_progress = new WriteProgress(total, this, true);
                m_progress->setStyleSheet(m_styleSheet);
                m_progress->setWindowModality(Qt::WindowModal);
                m_progress->show();
            };
            const Outcome read = m_session->readPages(unread, watch);
            if (!self) return;
            finishWriteAll();
            if (m_closing) return;
            if (read.isCancelled()) {
                m_statusLine->showResult(tr("已取消保存：未保存任何文件"));
                return;
            }
            if (!read.isDone()) {
                m_statusLine->showResult(tr("未保存：读取遥控器未完成，已发送 %1 / %2 帧")
                                             .arg(read.sent)
                                             .arg(read.total));
                return;
            }
            break;
        }
        }
    }

    LastPathFile::refresh(m_lastPath);
    const QString typed =
        Prompts::saveFileName(this, tr("SaveFile"), m_lastPath, tr("Config File(*.cfg)"));
    // A name typed without a suffix gets the one the open dialog looks for;
    // a file of that name the dialog did not ask about is not replaced unasked.
    const QString name = ParameterFile::withSuffix(typed);
    if (name != typed && QFileInfo::exists(name) &&
        !confirm(tr("SaveFile"), tr("%1 已存在，要替换它吗？").arg(QFileInfo(name).fileName())))
        return;
    if (!name.isEmpty()) m_lastPath = name;
    LastPathFile::store(m_lastPath);
    if (name.isEmpty()) return;

    const QString fileName = QFileInfo(name).fileName();
    if (m_session->save(name).isDone())
        m_statusLine->showResult(tr("参数文件已保存：%1").arg(fileName));
    else
        m_statusLine->showResult(tr("参数文件保存失败：%1").arg(fileName));
}

void MainWindow::saveFailed(const QString &fileName)
{
    Prompts::warning(this, fileName, tr("save file failed!"));
}

void MainWindow::fileUnreadable(const QString &fileName, bool format)
{
    Prompts::warning(this, fileName, format ? tr("file format error!") : tr("open file failed!"));
}

bool MainWindow::confirmLoad(const QString &fileName, const ParameterSet &shown,
                             const ParameterSet &loaded, int fitted)
{
    const QString note = fitted > 0
                             ? tr("文件中有 %1 个数值超出范围，已改为页面能显示的值。").arg(fitted)
                             : QString();
    return confirmLoad(fileName, shown, loaded, note);
}

void MainWindow::slot_loadConfigFile()
{
    LastPathFile::refresh(m_lastPath);
    const QString name =
        Prompts::openFileName(this, tr("OpenFile"), m_lastPath, tr("Config File(*.cfg)"));
    if (name.isEmpty()) return;

    const QString fileName = QFileInfo(name).fileName();
    QPointer<MainWindow> self(this);
    m_loadingPath = name;
    const Outcome outcome = m_session->load(name, writeAllWatch());
    if (!self) return;
    m_loadingPath.clear();
    finishWriteAll();
    if (m_closing) return;
    switch (outcome.reason) {
    case Outcome::Reason::FileUnreadable:
    case Outcome::Reason::FileFormat:
        m_statusLine->showResult(tr("无法读取参数文件：%1").arg(fileName));
        return;
    case Outcome::Reason::Declined:
        // Declined: nothing of the file stays, on the pages or in the set.
        m_statusLine->showResult(tr("参数文件未载入：%1").arg(fileName));
        return;
    case Outcome::Reason::NotConnected:
        // The pages show the file's values, marked as not written yet.
        showNotConnected(tr(
            "参数文件已载入，但未写入遥控器：遥控器未连接，未发送任何帧。页面上的数值尚未写入。"));
        return;
    default:
        showWriteAll(outcome);
        return;
    }
}

bool MainWindow::confirmLoad(const QString &fileName, const ParameterSet &shown,
                             const ParameterSet &loaded, const QString &note)
{
    // The confirmation rule with the file's name and what it would change.
    LoadConfirmDialog dlg(this);
    dlg.setStyleSheet(m_styleSheet);
    dlg.setWindowTitle(tr("写入配置文件"));
    auto caption = [this](int page) {
        return m_hub ? m_hub->caption(page) : QString::number(page);
    };
    // A page read from the handset is compared with what the handset holds;
    // one never read has no values of the handset to compare with.
    Q_UNUSED(shown)
    QVector<LoadDifference> differences;
    QStringList notRead;
    bool anyKnown = false;
    const CompareScope scope = CompareScope::of(loaded);
    for (PageId page : allPages) {
        if (!m_session->hasPage(page)) continue;
        if (!m_session->isPageKnown(page)) {
            notRead << caption(pageNumber(page));
            continue;
        }
        anyKnown = true;
        for (const ParameterDifference &d :
             ParameterCompare::comparePage(m_session->known(), loaded, scope, page))
            differences.append({pageNumber(page), d.label, d.left, d.right});
    }
    QString question = tr("确认要写入配置文件参数吗！");
    if (!note.isEmpty()) question += QLatin1Char('\n') + note;
    QStringList notes;
    if (!notRead.isEmpty()) notes << tr("未从遥控器读取：%1").arg(notRead.join(tr("、")));
    // A file saved before every page was read says which of its pages hold
    // no handset's values.
    ParameterFile::BackupInfo backup;
    QFile file(m_loadingPath);
    if (file.open(QIODevice::ReadOnly) &&
        ParameterFile::readBackup(file.readAll(), backup) == ParameterFile::BackupStatus::Found &&
        !backup.notRead.isEmpty()) {
        QStringList pages;
        for (PageId page : backup.notRead)
            pages << caption(pageNumber(page));
        notes << tr("文件中这些页面的值不是从遥控器读取的：%1").arg(pages.join(tr("、")));
    }
    dlg.setQuestion(question);
    dlg.setFileName(fileName);
    dlg.setNotes(notes);
    dlg.setComparedWithHandset(anyKnown);
    dlg.setDifferences(differences, caption);
    dlg.readBackBox()->setChecked(WindowMemory::readBackWrites());
    connect(&dlg, &LoadConfirmDialog::signal_dialog, this, &MainWindow::slot_dialog);
    Prompts::exec(&dlg);
    const bool yes = std::exchange(m_dialogResult, false) && !m_closing;
    if (yes) WindowMemory::setReadBackWrites(dlg.readBackBox()->isChecked());
    return yes;
}
