#pragma once

#include <QProxyStyle>

// Makes a combo box open a scrolling list instead of the style's menu-like popup, which grows
// past the screen with a long list of pack versions. One proxy serves every combo box of the
// same base style.
class NoBigComboBoxStyle final : public QProxyStyle {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoBigComboBoxStyle)
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    // The proxy for `style`, made on first use and kept until the application ends.
    static NoBigComboBoxStyle *getInstance(QStyle *style);

private:
    explicit NoBigComboBoxStyle(QStyle *style);
};
