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
#include "link/safefile.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/loadcomparison.h"
#include "pages/parameterpage.h"

#include <QFile>
#include <QFileInfo>

void MainWindow::slot_saveConfigFile()
{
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
    if (m_data.m_module == 2)
        text += section(6, ParameterFile::accessorySection);
    else
        text += section(5, ParameterFile::radioModuleSection);
    text += ParameterFile::footer();

    // Written beside the target and renamed over it only when complete, so a
    // failed save never costs the user the previous file, and a link at the
    // name is replaced rather than written through.
    QString error;
    if (!SafeFile::write(name, text.toUtf8(), &error)) {
        qCWarning(lcApp).noquote() << "save" << name << "failed:" << error;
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

    const QString fileName = QFileInfo(name).fileName();
    // Asked for again after the question: the hub may have gone meanwhile.
    auto pages = [this] {
        QList<ParameterPage *> list;
        for (int i = 0; m_hub && i <= 6; ++i) {
            ParameterPage *page = m_hub->page(i);
            if (page && !list.contains(page)) list.append(page);
        }
        return list;
    };
    // The file is read into a copy of what the pages show: the set and the
    // pages take it only once the user agreed, and a value the file lacks or
    // holds out of range stays as shown.
    ParameterSet shown = m_data;
    for (ParameterPage *page : pages())
        page->storeShown(shown);
    ParameterSet loaded = shown;
    int fitted = 0;
    // The reader commits only a complete document: a file that cannot be
    // read leaves the set as it was and nothing goes to the handset.
    switch (ParameterFile::readFile(name, loaded, &fitted)) {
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
    const QString note = fitted > 0
                             ? tr("文件中有 %1 个数值超出范围，已改为页面能显示的值。").arg(fitted)
                             : QString();
    if (!confirmLoad(fileName, shown, loaded, note)) {
        // Declined: nothing of the file stays, on the pages or in the set.
        if (!m_closing) m_statusLine->showResult(tr("参数文件未载入：%1").arg(fileName));
        return;
    }

    // The pages show what was loaded, so that a later write of one page sends
    // the file's values and not the ones shown before.
    m_data = loaded;
    for (ParameterPage *page : pages())
        page->showParameters();
    if (m_hub) m_hub->editTracker()->refresh();
    writeAll();
}

bool MainWindow::confirmLoad(const QString &fileName, const ParameterSet &shown,
                             const ParameterSet &loaded, const QString &note)
{
    // The confirmation rule with the file's name and what it would change.
    LoadConfirmDialog dlg(this);
    dlg.setStyleSheet(m_styleSheet);
    dlg.setWindowTitle(tr("写入配置文件"));
    QString question = tr("确认要写入配置文件参数吗！");
    if (!note.isEmpty()) question += QLatin1Char('\n') + note;
    dlg.setQuestion(question);
    dlg.setFileName(fileName);
    dlg.setDifferences(LoadComparison::compare(shown, loaded), [this](int page) {
        return m_hub ? m_hub->caption(page) : QString::number(page);
    });
    connect(&dlg, &LoadConfirmDialog::signal_dialog, this, &MainWindow::slot_dialog);
    Prompts::exec(&dlg);
    const bool yes = m_dialogResult;
    m_dialogResult = false;
    return yes && !m_closing;
}
