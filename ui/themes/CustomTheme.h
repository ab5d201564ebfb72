#pragma once

#include <QFileInfo>

#include "ITheme.h"

// A widget theme the player dropped into the themes folder: a folder with theme.json (palette,
// fade, log colours, Qt style and a style sheet), or a lone .qss/.css file. Read once; a file
// that fails is logged and leaves the defaults, so the theme can still be listed and chosen.
class CustomTheme final : public ITheme {
public:
    // `baseTheme` gives the palette, and a plain theme's fallback sheet; it must outlive the call.
    CustomTheme(ITheme *baseTheme, const QFileInfo &file, bool isManifest);

    QString id() override { return m_id; }
    QString name() override { return m_name; }
    QString tooltip() override { return m_tooltip; }
    bool hasStyleSheet() override { return true; }
    QString appStyleSheet() override { return m_styleSheet; }
    QString qtTheme() override { return m_widgets; }
    QPalette colorScheme() override { return m_palette; }
    QColor fadeColor() override { return m_fadeColor; }
    double fadeAmount() override { return m_fadeAmount; }
    LogColors logColorScheme() override { return m_logColors; }
    QStringList searchPaths() override;

private:
    bool read(const QString &path, bool &hasCustomLogColors);
    void readManifestTheme(ITheme *baseTheme);
    void readPlainTheme(ITheme *baseTheme, const QFileInfo &file);

    QPalette m_palette;
    QColor m_fadeColor;
    double m_fadeAmount = 0.5;
    QString m_styleSheet;
    QString m_name;
    QString m_id;
    QString m_widgets;
    QString m_qssFilePath;
    LogColors m_logColors;
    QString m_tooltip;
};
