#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class BaseInstance;
class SettingsObject;
namespace JavaCommon {
class TestCheck;
}

// Edits which Java runs the game, its heap and PermGen sizes, the low-memory warning and the
// extra JVM arguments: the global settings without an instance, else that instance's own
// values behind its three override groups. It writes only in saveSettings; Detect and Browse
// only fill the path field. In instance mode a path that differs from the instance's stored
// one clears the instance's AutomaticJava flag at once.
class JavaSettingsWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaSettingsWidget)

public:
    // A null instance edits the global settings.
    explicit JavaSettingsWidget(BaseInstance *instance, QWidget *parent = nullptr);
    ~JavaSettingsWidget() override;

    void loadSettings();
    void saveSettings();

public slots:
    void onJavaBrowse();
    void onJavaAutodetect();
    void onJavaTest();
    void updateThresholds();

private:
    std::shared_ptr<SettingsObject> settings() const;
    void followInstanceJava();
    void rememberShown();

    struct Form;
    std::unique_ptr<Form> m_ui;
    // Not owned; null in global mode.
    BaseInstance *m_instance = nullptr;
    // Released by deferred deletion; null while no test runs.
    QPointer<JavaCommon::TestCheck> m_test;
    // What the controls showed after loading, so that saving writes only what was changed.
    struct Shown;
    std::unique_ptr<Shown> m_shown;
};
