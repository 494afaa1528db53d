// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

/// The radio module's settings and its answers to the form handlers under
/// "/boafrm/". No network here: handle() takes a request path and body and
/// returns the reply text, so it can be driven directly or by ModuleServer.
class ModuleState
{
public:
    /// How the module answers: as it should, with the error line to every
    /// command and form, or with malformed and partial text.
    enum class Mode
    {
        Normal,
        Fail,
        Garbage
    };

    struct Reply
    {
        int status = 200; ///< HTTP status
        QByteArray body;
    };

    /// Handles one POST to path with body.
    Reply handle(const QByteArray &path, const QByteArray &body);

    Mode mode = Mode::Normal;
    /// Crane series modules answer the link group in parentheses.
    bool crane = false;
    /// Egret series modules form a mesh: their link reports are mesh reports.
    bool egret = false;
    /// Blanks after every AT answer, as a chatty firmware might send: the
    /// queries still read, the writes count as any other answer.
    int answerPadding = 0;

    // The module's settings.
    int cfun = 1;
    quint16 bandMask = 0x08;
    QByteArray key = "00112233445566778899AABBCCDDEEFF";
    int currentType = 1; ///< 0 automatic, 1 centre node, 2 access node
    int workType = 1;
    QString ip = QStringLiteral("192.168.168.11");
    int hopping = 1;
    int ratio = 1; ///< 0 2D3U, 1 3D2U, 2 4D1U, 3 1D4U
    int maxPower = 23;
    int frequencyPoint = 24015;
    int bandwidthCode = 2; ///< 0 1.4M, 1 3M, 2 5M, 3 10M, 5 20M
    int power = 20;
    int caMimo = 0;
    int temperature = 41; ///< degrees, rises a little with every read
    int restarts = 0;
    /// Links the module reports to a link report request.
    int links = 3;

    static constexpr char ErrorLine[] = "\r\n+CME ERROR: 100\r\n";

    ModuleState() { m_clock.start(); }

private:
    QByteArray atCommand(const QByteArray &command);
    QByteArray query(const QByteArray &name);
    QByteArray set(const QByteArray &name, const QByteArray &args);
    QByteArray shell(const QByteArray &command);

    QElapsedTimer m_clock; // drives the drift of the link reports
};
