// Precompiled for every test executable.
#pragma once
#include "launcher.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
