// Precompiled for every source of the launcher library.
#pragma once
#include "foundation.h"
#include <QAbstractListModel>
#include <QNetworkReply>
#include <QWidget>
