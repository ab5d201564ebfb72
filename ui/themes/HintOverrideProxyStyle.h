#pragma once

#include <QProxyStyle>

// Wraps every theme's style so that sliders and item views behave the same on every platform:
// a click puts a slider where the player clicked, and items open on a double click only. Message
// boxes show the icon theme's pictures, which are drawn large enough for any display scale,
// instead of the style's small stock images.
class HintOverrideProxyStyle final : public QProxyStyle {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintOverrideProxyStyle)

public:
    // `style` may be null: the platform's default style then draws.
    explicit HintOverrideProxyStyle(QStyle *style);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
