#pragma once

#include <QFont>
#include <QIdentityProxyModel>

// Passes the lines of a log model through unchanged and adds how they are drawn: the console
// font for every line, and the current theme's colours for each line's level. The colours are
// looked up at each request, so a theme change applies to every line drawn afterwards.
class LogFormatProxyModel final : public QIdentityProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogFormatProxyModel)

public:
    explicit LogFormatProxyModel(QObject *parent = nullptr);

    void setFont(const QFont &font) { m_font = font; }
    QFont font() const { return m_font; }
    QVariant data(const QModelIndex &index, int role) const override;

    // The next row after `start` whose text holds `text` (any case), wrapping around once;
    // backwards when `reverse`. Invalid when no other row matches.
    QModelIndex find(const QModelIndex &start, const QString &text, bool reverse = false) const;

    // The console font the player chose: "ConsoleFont" at "ConsoleFontSize" points, 11 points
    // when the size is no whole number. The system's fixed font without settings.
    static QFont consoleFont();

private:
    QFont m_font;
};
