// Precompiled for every test executable of the interface.
#pragma once
#include "interface.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
