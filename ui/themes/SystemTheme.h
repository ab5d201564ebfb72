#pragma once

#include "ITheme.h"

// One installed Qt style as a theme, or, as "system", the style and palette the platform chose.
class SystemTheme final : public ITheme {
public:
    SystemTheme(const QString &styleName, const QPalette &defaultPalette, bool isDefaultTheme);

    void apply(bool initial) override;
    QString id() override { return m_themeName; }
    QString name() override;
    QString tooltip() override;
    bool hasStyleSheet() override { return false; }
    QString appStyleSheet() override { return {}; }
    QString qtTheme() override { return m_widgetTheme; }
    QPalette colorScheme() override { return m_colorPalette; }
    QColor fadeColor() override { return QColor(0x80, 0x80, 0x80); }
    double fadeAmount() override { return 0.5; }

private:
    QPalette m_colorPalette;
    QString m_widgetTheme;
    QString m_themeName;
};
