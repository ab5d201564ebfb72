// Precompiled for every test executable of the logic and the foundation.
#pragma once
#include "launcher.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
