// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelviewfactory.h"

#include "alderinterface.h"
#include "birchinterface.h"
#include "cedarinterface.h"
#include "hazelinterface.h"
#include "larchinterface.h"
#include "mapleinterface.h"
#include "rowaninterface.h"

// Builds a new concrete view on each call by switching on the index, so a model without a case
// here cannot be shown, and callers must test the result because unmatched numbers, negatives
// included, yield nullptr.
ModelView *createModelView(int modelIndex, QWidget *parent)
{
    switch (modelIndex) {
    case 0:
        return new AlderInterface(parent);
    case 1:
        return new BirchInterface(parent);
    case 2:
        return new CedarInterface(parent);
    case 3:
        return new MapleInterface(parent);
    case 4:
        return new HazelInterface(parent);
    case 5:
        return new RowanInterface(parent);
    case 6:
        return new LarchInterface(parent);
    default:
        return nullptr;
    }
}
