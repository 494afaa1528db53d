// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeid.h"
#include "frame.h"

#include <QObject>

/// Turns received frames into notifications. Every signal is emitted
/// synchronously (direct connections), so receivers run before dispatch()
/// returns. Error replies are logged to the `selvane.link` category.
class Dispatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Handles one frame of the message table.
    void dispatch(quint8 code, const QByteArray &payload);
    void dispatch(const Frame &frame) { dispatch(frame.code, frame.payload); }

signals:
    /// A reply for views and pages.
    void information(CodeID code, const QByteArray &data);
    /// The reply to the module variant query (0xDF), whole payload.
    void moduleVariantReply(const QByteArray &payload);
    /// The reply to the model identifier query (0xFF), whole payload.
    void modelIdReply(const QByteArray &payload);
    /// Any 0x26 frame arrived; emitted before canFrameReceived or the error log.
    void canReceiveAnnounced();
    /// A CAN frame the accessory module received (0x26 without error).
    void canFrameReceived(const QByteArray &payload);
};
