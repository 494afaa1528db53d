// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading parameter files from the hub's buttons.
#include "mainwindow.h"

#include "app/applog.h"
#include "app/loadconfirmdialog.h"
#include "app/statusline.h"
#include "data/appfolder.h"
#include "data/lastpathfile.h"
#include "data/parameterfile.h"
#include "data/saveleftovers.h"
#include "dialogs/prompts.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/loadcomparison.h"
#include "pages/parameterpage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

void MainWindow::slot_saveConfigFile()
{
    LastPathFile::refresh(m_lastPath);
    const QString name =
        Prompts::saveFileName(this, tr("SaveFile"), m_lastPath, tr("Config File(*.cfg)"));
    if (!name.isEmpty()) m_lastPath = name;
    LastPathFile::store(m_lastPath);
    if (name.isEmpty()) return;

    // A page that exists writes its own section; the others come from the set.
    auto section = [this](int page, QString (*fromSet)(const ParameterSet &)) {
        ParameterPage *p = m_hub ? m_hub->page(page) : nullptr;
        return p ? p->fileSection() : fromSet(m_data);
    };
    QString text = ParameterFile::header();
    text += section(0, ParameterFile::sbusSection);
    text += section(2, ParameterFile::holdSection);
    text += section(3, ParameterFile::buttonSection);
    text += section(4, ParameterFile::comprehensiveSection);
    qCDebug(lcApp).noquote() << text;
    if (m_data.m_module == 2)
        text += section(6, ParameterFile::accessorySection);
    else
        text += section(5, ParameterFile::radioModuleSection);
    text += ParameterFile::footer();

    // Written beside the target and renamed over it only when complete, so a
    // failed save never costs the user the previous file. The explicit flush
    // matters: commit() does not notice a buffered write that failed (a full
    // disk) and would rename the truncated file over the old one.
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        qCWarning(lcApp).noquote() << "save" << name << "failed:" << file.errorString();
        Prompts::warning(this, QFileInfo(name).fileName(), tr("save file failed!"));
        m_statusLine->showResult(tr("参数文件保存失败：%1").arg(QFileInfo(name).fileName()));
        return;
    }
    m_statusLine->showResult(tr("参数文件已保存：%1").arg(QFileInfo(name).fileName()));
    // A save of this file that was killed before its rename left its
    // temporary file behind; this one went through, so those can go.
    SaveLeftovers::remove(name);
}

void MainWindow::slot_loadConfigFile()
{
    LastPathFile::refresh(m_lastPath);
    const QString name =
        Prompts::openFileName(this, tr("OpenFile"), m_lastPath, tr("Config File(*.cfg)"));
    if (name.isEmpty()) return;

    // What the pages hold before the file replaces it, for the comparison.
    const ParameterSet shown = m_hub ? shownParameters() : m_data;
    const QString fileName = QFileInfo(name).fileName();

    // The reader commits only a complete document: a file that cannot be
    // read leaves the set as it was and nothing goes to the handset.
    switch (ParameterFile::readFile(name, m_data)) {
    case ParameterFile::ReadStatus::Ok:
        break;
    case ParameterFile::ReadStatus::OpenFailed:
        Prompts::warning(this, fileName, tr("open file failed!"));
        m_statusLine->showResult(tr("无法读取参数文件：%1").arg(fileName));
        return;
    case ParameterFile::ReadStatus::FormatError:
        Prompts::warning(this, fileName, tr("file format error!"));
        m_statusLine->showResult(tr("无法读取参数文件：%1").arg(fileName));
        return;
    }
    // The pages show what was loaded, so that a later write of one page sends
    // the file's values and not the ones shown before.
    if (m_hub) {
        QSet<ParameterPage *> shown;
        for (int i = 0; i <= 6; ++i) {
            ParameterPage *page = m_hub->page(i);
            if (page && !shown.contains(page)) {
                shown.insert(page);
                page->showParameters();
            }
        }
    }
    if (m_hub) m_hub->editTracker()->refresh();
    if (confirmLoad(fileName, shown)) {
        writeAll();
    } else if (!m_closing) {
        m_statusLine->showResult(tr("参数文件已载入，未写入遥控器：%1").arg(fileName));
    }
}

bool MainWindow::confirmLoad(const QString &fileName, const ParameterSet &shown)
{
    // The confirmation rule with the file's name and what it would change.
    LoadConfirmDialog dlg(this);
    dlg.setStyleSheet(m_styleSheet);
    dlg.setWindowTitle(tr("写入配置文件"));
    dlg.setQuestion(tr("确认要写入配置文件参数吗！"));
    dlg.setFileName(fileName);
    dlg.setDifferences(LoadComparison::compare(shown, m_data), [this](int page) {
        return m_hub ? m_hub->caption(page) : QString::number(page);
    });
    connect(&dlg, &LoadConfirmDialog::signal_dialog, this, &MainWindow::slot_dialog);
    Prompts::exec(&dlg);
    const bool yes = m_dialogResult;
    m_dialogResult = false;
    return yes && !m_closing;
}
