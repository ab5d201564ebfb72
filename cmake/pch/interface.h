// Precompiled for every source of the interface library, the one level with widgets.
#pragma once
#include "launcher.h"
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
