// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequences.h"

namespace Sequences {
namespace {

// Builds the request sequences as plain data; nothing here sends or waits. A step made by req
// carries its payload and item -1, while one made by item holds an index that payloadOf later
// looks up in the write list. The order of the items is therefore a contract with whoever builds
// that list, and expectedWriteLength has to change together with writePage. The page openings end
// with the steps of readGroup, which pageOpeningWithoutReads relies on.
Step req(quint8 code, QByteArray payload = QByteArray(), int wait = Wait)
{
    return Step{code, std::move(payload), -1, wait};
}
// A literal 0x00 picks this overload and sends one zero byte, which is not the same as the empty
// payload of the other one.
Step req(quint8 code, quint8 b, int wait = Wait)
{
    return req(code, QByteArray(1, char(b)), wait);
}
Step item(quint8 code, int index, int wait = Wait)
{
    return Step{code, QByteArray(), index, wait};
}
QByteArray bytes(quint8 a, quint8 b)
{
    QByteArray p;
    p.append(char(a));
    p.append(char(b));
    return p;
}
/// The last step of a table has no wait of its own unless the table says so.
Sequence lastWithoutWait(Sequence s)
{
    if (!s.isEmpty()) s.last().wait = 0;
    return s;
}
const QByteArray streamToView = bytes(0x02, 0x32);
const QByteArray streamToPage = bytes(0x01, 0x32);

Sequence accessoryWrite(int n)
{
    // The index runs on through the groups. For n = 2, 0xD6 takes items 3 and 4, 0xD8 and 0xDA
    // take 5 and 6, the four per-frame codes 7 to 14, and 0x25 item 15: 16 items, the 5 * n + 6 of
    // expectedWriteLength. Without frames each code is sent once and the last four are left out.
    Sequence s{item(0x16, 0), item(0xD2, 1), item(0xD4, 2)};
    if (n <= 0) {
        s << item(0xD6, 3) << item(0xD8, 4) << item(0xDA, 5) << item(0x25, 6);
        return s;
    }
    int k = 3;
    for (int i = 0; i < n; ++i)
        s << item(0xD6, k++);
    s << item(0xD8, k) << item(0xDA, k + 1);
    k += 2;
    for (quint8 code : {quint8(0xDC), quint8(0xDE), quint8(0x21), quint8(0x23)})
        for (int i = 0; i < n; ++i)
            s << item(code, k++);
    s << item(0x25, k);
    return s;
}

// The position in this table is the item's index in the page's write list, so reordering it sends
// values under the wrong code.
const quint8 comprehensiveWrite[11] = {0xC7, 0x18, 0xB7, 0xE8, 0xEC, 0x14,
                                       0x1A, 0xC5, 0x31, 0x33, 0x35};
} // namespace

Sequence handshake()
{
    return {req(0xDF), req(0xFF)};
}

Sequence pageOpening(int page)
{
    switch (page) {
    case 0:
    case 1:
        return {req(0xE4), req(0xAD, 0x00), req(0xA3, quint8(page)), req(0xA7, quint8(page), 0)};
    case 2:
        return {req(0xE5, streamToPage), req(0xAD, 0x00), req(0xB4, 0x00, 0)};
    case 3:
        return {req(0xE4), req(0xAD, 0x00), req(0xC0), req(0xC2), req(0xCA, QByteArray(), 0)};
    case 4:
        return Sequence{req(0xE4), req(0xAD, 0x01), req(0xE5, streamToPage)} + readGroup(4);
    case 5:
        return Sequence{req(0xE4), req(0xAD, 0x00)} + readGroup(5);
    case 6:
        return Sequence{req(0xE4), req(0xAD, 0x00)} + readGroup(6);
    default:
        return {};
    }
}

Sequence pageOpeningWithoutReads(int page)
{
    // Every opening ends with the page's read group.
    Sequence s = pageOpening(page);
    // Cuts the reads off by count, so they must stay the last steps of the opening: page 4 has 15
    // steps, 12 of them reads, and keeps 3. An unknown page has none of either and stays empty.
    s.resize(s.size() - readGroup(page).size());
    for (Step &step : s)
        step.wait = Wait;
    return s;
}

Sequence readGroup(int page)
{
    switch (page) {
    case 0:
    case 1:
        return {req(0xA3, quint8(page)), req(0xA7, quint8(page), 0)};
    case 2:
        return {req(0xB4, 0x00, 0)};
    case 3:
        return {req(0xC0), req(0xC2), req(0xCA, QByteArray(), 0)};
    case 4:
        return lastWithoutWait({req(0xC6), req(0x17), req(0xB6, 0x00), req(0xE9), req(0xEB),
                                req(0x13), req(0x19), req(0xC4), req(0xFE), req(0x30), req(0x32),
                                req(0x34)});
    case 5:
        return {req(0x36), req(0x38)};
    case 6:
        return {req(0x15), req(0xD1), req(0xD3), req(0xD5, 0x0A), req(0xD7), req(0xD9), req(0x24)};
    default:
        return {};
    }
}

int expectedWriteLength(int page, int canFrames)
{
    switch (page) {
    case 0:
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 11;
    case 5:
        return 2;
    case 6:
        return canFrames <= 0 ? 7 : 5 * canFrames + 6;
    default:
        // No list has this length, so an unknown page can never match.
        return -1;
    }
}

Sequence writePage(int page, int canFrames)
{
    switch (page) {
    case 0:
    case 1:
        return {item(0xA4, 0), item(0xA8, 1, 0)};
    case 2:
        return {item(0xB5, 0, 0)};
    case 3:
        return {item(0xC1, 0), item(0xC3, 1), item(0xCB, 2, 0)};
    case 4: {
        Sequence s;
        for (int i = 0; i < 11; ++i)
            s << item(comprehensiveWrite[i], i);
        return lastWithoutWait(s);
    }
    case 5:
        return {item(0x37, 0), item(0x39, 1, 0)};
    case 6:
        return accessoryWrite(canFrames);
    default:
        return {};
    }
}

Sequence writeAllPages()
{
    // Items 0 to 7: a pair for each SBUS page, one for channel hold, three for buttons. The
    // comprehensive page follows with 8 to 18.
    const quint8 codes[8] = {0xA4, 0xA8, 0xA4, 0xA8, 0xB5, 0xC1, 0xC3, 0xCB};
    Sequence s;
    for (int i = 0; i < 8; ++i)
        s << item(codes[i], i);
    for (int i = 0; i < 11; ++i)
        s << item(comprehensiveWrite[i], 8 + i);
    return s;
}

Sequence writeAllModule(int moduleVariant, int canFrames)
{
    // Item numbers start at 0 again, so this tail needs a list of its own, not the one of
    // writeAllPages.
    if (moduleVariant == 2) return accessoryWrite(canFrames);
    return {item(0x37, 0), item(0x39, 1)};
}

Sequence hubOpening()
{
    // The stop is followed by two waits of 100 ms before the SBUS1 read.
    return {req(0xE4, QByteArray(), 2 * Wait), req(0xA3, 0x00), req(0xA7, 0x00)};
}

Sequence modelViewReturn()
{
    return {req(0xE5, streamToView)};
}

Sequence closing()
{
    return {req(0xE4), req(0xAD, 0x00)};
}

Sequence flushFrames(int canFrames)
{
    Sequence s;
    // All five requests of one frame go out before the next frame's; two frames make ten steps.
    for (int i = 0; i < canFrames; ++i)
        for (quint8 code : {quint8(0xD5), quint8(0xDB), quint8(0x20), quint8(0xDD), quint8(0x22)})
            s << req(code, quint8(i));
    return s;
}

QByteArray payloadOf(const Step &step, const QList<QByteArray> &items)
{
    if (step.item < 0) return step.payload;
    // An index past the end gives an empty payload instead of a failed access, so a list that is
    // too short goes unnoticed here.
    return step.item < items.size() ? items.at(step.item) : QByteArray();
}

} // namespace Sequences
