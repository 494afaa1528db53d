// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetfixture.h"

#include "app/mainwindow.h"
#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "handsetmodel.h"
#include "pages/channellisteninterface.h"
#include "views/modelview.h"
#include "wireframes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {
/// Copies a folder's files (not subfolders), leaving out names in skip.
bool copyFiles(const QString &from, const QString &to, const QStringList &skip = {})
{
    // Creates to with its missing parents. QFile::copy() never overwrites, so a file already
    // present in to fails the whole copy; a source without files counts as success.
    QDir().mkpath(to);
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files)
        if (!skip.contains(f.fileName()) &&
            !QFile::copy(f.absoluteFilePath(), to + QLatin1Char('/') + f.fileName()))
            return false;
    return true;
}

// Gives the part after the bar in m_dialogs. A message box is tried first because it holds labels
// of its own, and findChild() could return the wrong one. A dialog without a label gives an empty
// text.
QString dialogText(QDialog *d)
{
    if (auto *box = qobject_cast<QMessageBox *>(d)) return box->text();
    // MDlg and other dialogs: the first label holds the question.
    if (auto *label = d->findChild<QLabel *>()) return label->text();
    return QString();
}
} // namespace

HandsetFixture::HandsetFixture(QObject *parent) : QObject(parent) {}

// The window goes first, while the emulator, the dialog hook and the folder are still in place for
// its teardown. The hook captures this, so it must be cleared before the object ends. m_dir
// removes its files only after this body, when AppFolder no longer points there. If the window was
// deleted earlier, m_window is null and the delete does nothing.
HandsetFixture::~HandsetFixture()
{
    delete m_window.data();
    if (m_handset) m_handset->close();
    Prompts::setModalHook(nullptr);
    AppFolder::setPath(QString());
}

// Text that reads as a number is the index itself ("4" gives 4); other text is looked up by name.
// The range check covers both ways, so "-1" is refused here. The int overload does not check, so
// its callers must pass a valid index.
bool HandsetFixture::start(const QString &model, int module)
{
    bool isNumber = false;
    int index = model.toInt(&isNumber);
    if (!isNumber) index = HandsetModel::indexOf(model);
    if (index < 0 || index >= HandsetModel::count()) {
        m_error = QStringLiteral("unknown model ") + model;
        return false;
    }
    return start(index, module);
}

// The order is fixed: the folder must exist before the emulator opens its port in it, and the name
// for port.xml is read only after open() succeeded. The dialog hook comes last, so a failed start
// does not install it.
bool HandsetFixture::start(int modelIndex, int module)
{
    if (!prepareFolder()) return false;
    m_handset.reset(new HandsetEmulator);
    m_handset->setHandset(modelIndex, module, QStringLiteral(SELVANE_BIN_DIR "/config"));
    if (!m_handset->open(appFolder() + QStringLiteral("/ttySIM"))) {
        m_error = QStringLiteral("emulator: ") + m_handset->errorString();
        return false;
    }
    writePortFile(m_handset->portName());
    Prompts::setModalHook([this](QDialog *d) { onDialog(d); });
    return true;
}

bool HandsetFixture::prepareFolder()
{
    // A repeated start drops the earlier folder and its files here.
    m_dir.reset(new QTemporaryDir);
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString bin = QStringLiteral(SELVANE_BIN_DIR);
    const QString app = m_dir->path();
    // The shipped files the window and its pages read; port.xml is ours.
    if (!copyFiles(bin + QStringLiteral("/config"), app + QStringLiteral("/config"),
                   {QStringLiteral("port.xml"), QStringLiteral("lastAddr.tmp")})) {
        m_error = QStringLiteral("cannot copy ") + bin + QStringLiteral("/config");
        return false;
    }
    // Pictures and catalogues are only read: links are enough and cost nothing.
    for (const char *sub : {"image", "translations"})
        if (QFileInfo::exists(bin + QLatin1Char('/') + sub))
            QFile::link(bin + QLatin1Char('/') + sub, app + QLatin1Char('/') + sub);
    // Neither these copies nor the links above are checked: only an invalid temporary folder or a
    // failed copy of config stops the start.
    const QFileInfoList help = QDir(bin).entryInfoList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QFileInfo &f : help)
        QFile::copy(f.absoluteFilePath(), app + QLatin1Char('/') + f.fileName());
    QDir(app).mkpath(QStringLiteral("temp"));
    QDir(app).mkpath(QStringLiteral("log"));
    AppFolder::setPath(app);
    return true;
}

QString HandsetFixture::appFolder() const
{
    return m_dir ? m_dir->path() : QString();
}

// Truncates the file, so nothing of an earlier port remains. The name is escaped because it
// becomes XML text: "a&b" is written as "a&amp;b". Call it after prepareFolder(), which creates
// config/.
void HandsetFixture::writePortFile(const QString &portName)
{
    QFile f(appFolder() + QStringLiteral("/config/port.xml"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<config>\n  <port>%1</port>\n</config>\n")
                    .arg(portName.toHtmlEscaped())
                    .toUtf8());
}

// Needs a successful start() first. m_window is set only when the constructor has returned, and
// becomes null by itself if the window is deleted. Build one window per fixture: the destructor
// deletes just the latest.
MainWindow *HandsetFixture::createMainWindow(const QString &port)
{
    if (!m_handset) return nullptr;
    m_window = new MainWindow(nullptr, port);
    m_window->show();
    return m_window;
}

// Searches the application's top-level widgets instead of m_window, which is still unset while the
// constructor runs.
MainWindow *HandsetFixture::runningWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *m = qobject_cast<MainWindow *>(w)) return m;
    return nullptr;
}

MainWindow *HandsetFixture::createIdentifiedWindow(int timeoutMs)
{
    MainWindow *w = createMainWindow();
    if (!w) return nullptr;
    // The timeout counts from the end of the constructor. The lambda tests m_window each time
    // because the window may go away during the wait. After a timeout the window still exists and
    // window() returns it.
    const bool ready = QTest::qWaitFor(
        [this] {
            return m_window && m_window->hub() &&
                   qobject_cast<ModelView *>(m_window->centralWidget()) && m_handset->isStreaming();
        },
        timeoutMs);
    return ready ? w : nullptr;
}

bool HandsetFixture::closeWindow(int timeoutMs)
{
    if (!m_window) return false;
    // Frames recorded before the close do not count, so an earlier E4 cannot satisfy the wait.
    // After it, AD must carry exactly one zero byte and follow an E4; other frames may come
    // between them.
    const int from = m_handset->received().size();
    m_window->close();
    return QTest::qWaitFor(
        [this, from] {
            const QVector<Frame> &all = m_handset->received();
            bool stopped = false;
            for (int i = from; i < all.size(); ++i) {
                if (all[i].code == 0xE4)
                    stopped = true;
                else if (stopped && all[i].code == 0xAD && all[i].payload == QByteArray(1, '\0'))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

// Returns a value, so frames that arrive later do not change what the caller holds. Without an
// emulator it is empty, which lets the filters and waits built on it run before start().
QVector<HandsetFixture::Frame> HandsetFixture::frames() const
{
    return m_handset ? m_handset->received() : QVector<Frame>();
}

QVector<HandsetFixture::Frame> HandsetFixture::frames(quint8 code) const
{
    QVector<Frame> out;
    for (const Frame &f : frames())
        if (f.code == code) out.append(f);
    return out;
}

QVector<quint8> HandsetFixture::codes() const
{
    QVector<quint8> out;
    for (const Frame &f : frames())
        out.append(f.code);
    return out;
}

void HandsetFixture::clearFrames()
{
    if (m_handset) m_handset->clearReceived();
}

QString HandsetFixture::dump() const
{
    return WireFrames::dump(frames());
}

bool HandsetFixture::waitForFrame(quint8 code, int timeoutMs)
{
    return QTest::qWaitFor([this, code] { return !frames(code).isEmpty(); }, timeoutMs);
}

bool HandsetFixture::waitForFrame(quint8 code, const QByteArray &payload, int timeoutMs)
{
    return QTest::qWaitFor(
        [this, code, payload] {
            for (const Frame &f : frames(code))
                if (f.payload == payload) return true;
            return false;
        },
        timeoutMs);
}

bool HandsetFixture::waitForFrames(int count, int timeoutMs)
{
    return QTest::qWaitFor([this, count] { return frames().size() >= count; }, timeoutMs);
}

bool HandsetFixture::waitForChannelFrames(int count, int timeoutMs)
{
    if (!m_handset) return false;
    // The counter runs on from earlier traffic, so the target is relative: with 40 sent and count
    // 5 the wait ends at 45. waitForFrames() instead counts what is already recorded.
    const int target = m_handset->channelFramesSent() + count;
    return QTest::qWaitFor([this, target] { return m_handset->channelFramesSent() >= target; },
                           timeoutMs);
}

// Records the dialog before anything can close it, then takes the first answer that applies: the
// handler, the button named by answerEdits(), the yes or no button, and last a plain accept. An
// edits button that this dialog lacks falls through to the later answers.
void HandsetFixture::onDialog(QDialog *dialog)
{
    m_dialogs << dialog->windowTitle() + QLatin1Char('|') + dialogText(dialog);
    if (m_handler) {
        m_handler(dialog);
        return;
    }
    if (!m_editsAnswer.isEmpty())
        if (auto *button = dialog->findChild<QPushButton *>(m_editsAnswer)) {
            button->click();
            return;
        }
    // Confirmation dialogs answer through their buttons; anything else is accepted.
    const QString name =
        m_answer ? QStringLiteral("pushButton_yes") : QStringLiteral("pushButton_no");
    if (auto *button = dialog->findChild<QPushButton *>(name)) {
        button->click();
        // A click that did not close the dialog is followed by done(), so the dialog ends with the
        // result that matches m_answer.
        if (dialog->isVisible()) dialog->done(m_answer ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    dialog->accept();
}
