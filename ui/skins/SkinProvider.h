#pragma once

#include <QHash>
#include <QImage>
#include <QString>

class SkinModel;

// Where the skin preview reads the chosen skin and the cape pictures from.
class SkinProvider {
public:
    virtual ~SkinProvider() = default;
    // Null when no usable skin is chosen.
    virtual SkinModel *getSelectedSkin() = 0;
    // Cape id to cape texture.
    virtual QHash<QString, QImage> capes() = 0;
};
