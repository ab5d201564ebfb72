// Precompiled for every source of the logic library: no widget header may come in here.
#pragma once
#include "foundation.h"
#include <QAbstractListModel>
#include <QNetworkReply>
