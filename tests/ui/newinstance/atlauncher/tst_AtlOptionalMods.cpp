/*
 * Checks how the optional mods of an ATLauncher install are switched on and off, from the bare
 * list model up to the dialog and the object that opens it. Short text specs are turned into mods,
 * the model is built from them with a small fixed pack version, and clicks are imitated by setting
 * check states. The outcome is read from getResult(), whose names follow the order of the list,
 * not the order of the clicks. Modal windows block their caller, so a test arranges the answers
 * before it triggers them.
 */
#include <QAbstractItemModelTester>
#include <QColor>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "AtlListFixture.h"
#include "support/ui/FileTreeClicks.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/newinstance/atlauncher/AtlOptionalModDialog.h"
#include "ui/newinstance/atlauncher/AtlOptionalModListModel.h"
#include "ui/newinstance/atlauncher/AtlUserInteractionSupportImpl.h"
#include "ui/widgets/ModListView.h"

Q_DECLARE_METATYPE(QList<ATLauncher::VersionMod>)

namespace {

// "name" or "name:rule,rule" with the rules "dep=X", "group=G", "hidden", "library",
// "selected", "recommended", "warning=K", "colour=K".
ATLauncher::VersionMod mod(const QString &spec)
{
    // "A:selected,dep=B" splits at the colon into the name A and the rules "selected" and "dep=B",
    // which set the flag and append B to the dependencies. A name can't contain a colon and a
    // value can't contain a comma or a colon, since both separate. A rule that isn't known is
    // skipped without a failure, so a misspelt one leaves the mod plain.
    ATLauncher::VersionMod out;
    const QStringList parts = spec.split(':');
    out.name = parts.first();
    out.description = out.name + " does things";
    out.optional = true;
    const QStringList rules = parts.size() > 1 ? parts.at(1).split(',') : QStringList();
    for (const QString &rule : rules) {
        // mid() drops the prefix, so its number has to be the length of the prefix with its equals
        // sign: 4 for "dep=". A spec may repeat "dep=" to add more dependencies, while a repeated
        // group, warning or colour replaces the earlier one.
        if (rule.startsWith("dep="))
            out.depends << rule.mid(4);
        else if (rule.startsWith("group="))
            out.group = rule.mid(6);
        else if (rule.startsWith("warning="))
            out.warning = rule.mid(8);
        else if (rule.startsWith("colour="))
            out.colour = rule.mid(7);
        else if (rule == "hidden")
            out.hidden = true;
        else if (rule == "library")
            out.library = true;
        else if (rule == "selected")
            out.selected = true;
        else if (rule == "recommended")
            out.recommended = true;
    }
    // The mods here don't come from a server reply, so this combined flag has to be filled by
    // hand, after the loop, when both of its sources are final. It makes a library count as
    // hidden.
    out.effectivelyHidden = out.hidden || out.library;
    return out;
}

QList<ATLauncher::VersionMod> mods(const QStringList &specs)
{
    QList<ATLauncher::VersionMod> out;
    for (const QString &spec : specs)
        out << mod(spec);
    return out;
}

// One colour and one warning, keyed as the mods name them. The tests also use the keys "blue" and
// "unknown", which must stay absent here.
ATLauncher::PackVersion version()
{
    ATLauncher::PackVersion out;
    out.colours.insert("red", "ff0000");
    out.warnings.insert("careful", "This <b>breaks</b> worlds");
    return out;
}

int rowOf(const AtlOptionalModListModel &model, const QString &name)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, AtlOptionalModListModel::NameColumn).data().toString() == name)
            return row;
    return -1;
}

QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

}  // namespace

// The optional mods of an ATLauncher install: the rules between mods, share codes, and the
// dialog and interaction object around them.
class AtlOptionalModsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtlListFixture> m_atl;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_atl = std::make_unique<AtlListFixture>();
        QVERIFY(m_atl->started);
    }

    void cleanup()
    {
        m_atl.reset();
    }

    // "actions" and "after" are read in step and need the same length. An empty string in "after"
    // means that nothing is checked.
    void rules_data()
    {
        QTest::addColumn<QStringList>("specs");
        // A mod name toggles it as a click does; "recommended" and "clear" are the buttons.
        QTest::addColumn<QStringList>("actions");
        // The checked mods after each action, "|" between mods.
        QTest::addColumn<QStringList>("after");

        // Following the dependencies has to stop at mods already handled, or this cycle would
        // never end. Checking A brings B; unchecking A takes B along, because B depends on A.
        QTest::newRow("two mods that depend on each other")
            << QStringList{"A:dep=B", "B:dep=A"} << QStringList{"A", "A"} << QStringList{"A|B", ""};
        // H comes with A and is still there after A goes, as B needs it. Once B goes too, nothing
        // needs H, and being hidden it goes as well.
        QTest::newRow("a hidden library stays while one mod needs it")
            << QStringList{"A:dep=H", "B:dep=H", "H:hidden"} << QStringList{"A", "B", "A", "B"}
            << QStringList{"A|H", "A|B|H", "B|H", ""};
        QTest::newRow("a library counts as hidden")
            << QStringList{"A:dep=L", "L:library"} << QStringList{"A", "A"} << QStringList{"A|L", ""};
        QTest::newRow("a visible dependency stays checked")
            << QStringList{"A:dep=V", "V"} << QStringList{"A", "A"} << QStringList{"A|V", "V"};
        // C brings B and B brings A. Unchecking A then removes B and, through B, C, while the
        // unrelated D stays.
        QTest::newRow("unchecking a mod unchecks its dependents, through them theirs")
            << QStringList{"A", "B:dep=A", "C:dep=B", "D"} << QStringList{"C", "D", "A"}
            << QStringList{"A|B|C", "A|B|C|D", "D"};
        QTest::newRow("a group holds one mod")
            << QStringList{"A:group=g", "B:group=g", "C:group=g", "D"} << QStringList{"A", "D", "B", "C"}
            << QStringList{"A", "A|D", "B|D", "C|D"};
        QTest::newRow("an empty group is no group")
            << QStringList{"A", "B"} << QStringList{"A", "B"} << QStringList{"A", "A|B"};
        QTest::newRow("a group is matched exactly")
            << QStringList{"A:group=g", "B:group=G", "C:group=g2"} << QStringList{"A", "B", "C"}
            << QStringList{"A", "A|B", "A|B|C"};
        QTest::newRow("a dependency outside the list changes nothing")
            << QStringList{"A:dep=Required Mod", "B"} << QStringList{"A", "A"} << QStringList{"A", ""};
        QTest::newRow("a selected mod starts checked with what it needs")
            << QStringList{"A:selected,dep=B", "B", "C"} << QStringList{"C"} << QStringList{"A|B|C"};
        // When the starting selection is built, A pulls in H, whose own selected flag is off. That
        // flag must not switch H off again.
        QTest::newRow("a dependency pulled in stays although its own flag is off")
            << QStringList{"A:selected,dep=H", "H:hidden", "B"} << QStringList{"B"} << QStringList{"A|H|B"};
        // C starts checked and is removed by the button. B isn't added although A depends on it,
        // so this action takes the flags as they are and applies no dependency rule.
        QTest::newRow("recommended checks exactly the recommended mods")
            << QStringList{"A:recommended,dep=B", "B", "C:selected"} << QStringList{"recommended"} << QStringList{"A"};
        QTest::newRow("clear all")
            << QStringList{"A:selected,dep=B", "B", "C:selected"} << QStringList{"clear"} << QStringList{""};
        // No window is answered in rules(), so a question here would leave the test waiting.
        QTest::newRow("a warning key that the version lacks asks nothing")
            << QStringList{"A:warning=unknown"} << QStringList{"A"} << QStringList{"A"};
    }
    void rules()
    {
        QFETCH(QStringList, specs);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, after);
        QWidget parent;
        AtlOptionalModListModel model(&parent, version(), mods(specs));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int step = 0; step < actions.size(); ++step) {
            const QString &action = actions.at(step);
            if (action == "recommended")
                model.selectRecommended();
            else if (action == "clear")
                model.clearAll();
            else
                QVERIFY(model.setData(model.index(rowOf(model, action), 0), QVariant(), Qt::CheckStateRole));
            QCOMPARE(model.getResult().join('|'), after.at(step));
            // The check box in column 0 and the result list have to agree for every row, the
            // hidden ones included, because the view shows the one and the install uses the other.
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString name = model.index(row, 1).data().toString();
                const auto state = model.index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
                QCOMPARE(state == Qt::Checked, model.getResult().contains(name));
            }
        }
    }

    void itemData()
    {
        QWidget parent;
        AtlOptionalModListModel model(&parent, version(), mods({"Red:colour=red", "Plain:colour=blue"}));
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QCoreApplication::translate("AtlOptionalModListModel", "Name"));
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QCoreApplication::translate("AtlOptionalModListModel", "Description"));
        QVERIFY(!model.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Red"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Red does things"));
        QCOMPARE(model.index(0, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Red does things"));
        QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(0, 0).data().isValid());
        for (int column = 0; column < 3; ++column) {
            // The mod names the key red, the version maps it to "ff0000", and the model gives
            // QColor(255, 0, 0) in each of the three columns. The key blue has no entry, so the
            // plain row has no colour of its own.
            QCOMPARE(model.index(0, column).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
            QVERIFY(!model.index(1, column).data(Qt::ForegroundRole).isValid());
        }
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
        QVERIFY(!model.setData(model.index(0, 1), Qt::Checked, Qt::EditRole));
        // Any column's check state toggles the row.
        QVERIFY(model.setData(model.index(0, 2), QVariant(), Qt::CheckStateRole));
        QCOMPARE(model.getResult(), QList<QString>{"Red"});
    }

    void warningAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{"Risky"};
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{};
    }
    void warningAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, result);
        QWidget parent;
        AtlOptionalModListModel model(&parent, version(), mods({"Risky:warning=careful"}));
        // Has to exist before setData(), which doesn't return until the question is answered.
        ModalAnswerer answerer({QMessageBox::StandardButton(answer)});
        // True for both answers: the click counts as handled even when No leaves the mod
        // unchecked, and the result alone shows the decision.
        QVERIFY(model.setData(model.index(0, 0), QVariant(), Qt::CheckStateRole));
        QCOMPARE(model.getResult(), result);
        QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("AtlOptionalModListModel", "Warning")});
        // The server's text is shown as text, not as markup.
        QCOMPARE(answerer.texts,
                 QStringList{"This &lt;b&gt;breaks&lt;/b&gt; worlds<br><br>"
                             + QCoreApplication::translate("AtlOptionalModListModel", "Are you sure that you want to enable this mod?")});
        // Unchecking asks nothing.
        if (!result.isEmpty()) {
            QVERIFY(model.setData(model.index(0, 0), QVariant(), Qt::CheckStateRole));
            QCOMPARE(answerer.titles.size(), 1);
        }
    }

    void shareCodes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("result");
        // What the log shows once the reply is dealt with.
        QTest::addColumn<QString>("logged");
        // The reply names B as selected, A as not selected and a mod that this list doesn't have,
        // and says nothing about H. The expected result is B alone: A and H go, the foreign name
        // is ignored, and B doesn't bring H although it depends on it.
        const QByteArray good = R"({"error": false, "code": 200, "message": null, "data": {"pack": "P", "version": "1",
            "mods": {"optional": [{"name": "B", "selected": true}, {"name": "Elsewhere", "selected": true},
                                   {"name": "A", "selected": false}]}}})";
        QTest::newRow("replaces the selection, without the rules") << good << 200 << "B" << "";
        QTest::newRow("error flag") << QByteArray(R"({"error": true, "code": 404, "message": "No such code"})") << 200 << "A|H"
                                    << "launcher.newinstance.atlauncher ATLauncher API Response Error \"No such code\"";
        QTest::newRow("not JSON") << QByteArray("{\"error\":") << 200 << "A|H"
                                  << "launcher.newinstance.atlauncher Error while parsing JSON response from ATL at";
        QTest::newRow("missing code") << QByteArray(R"({"error": false})") << 200 << "A|H"
                                      << "launcher.newinstance.atlauncher Error while reading response from ATLauncher:";
        QTest::newRow("failed download") << QByteArray() << 404 << "A|H" << "404";
    }
    void shareCodes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, result);
        QFETCH(QString, logged);
        LogCapture log;
        QWidget parent;
        // Starts with A and H checked, so a failed code can be seen to keep the selection rather
        // than to empty it.
        AtlOptionalModListModel model(&parent, version(), mods({"A:selected,dep=H", "B:dep=H", "H:hidden"}));
        QCOMPARE(model.getResult().join('|'), QStringLiteral("A|H"));
        // A code with a slash and a query stays one path segment.
        const QString code = QStringLiteral("ab/c?d");
        // The fake server matches the decoded path. Were the question mark sent unescaped, the
        // request would have the path /api/share-codes/ab/c and the query d, and would not match
        // this route.
        m_atl->server.route("GET", "/api/share-codes/ab/c?d", status == 200 ? FakeReply::json(reply) : FakeReply::statusOnly(status));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.useShareCode(code);
        QTRY_COMPARE_WITH_TIMEOUT(m_atl->server.requests().size(), qsizetype(1), 10000);
        const RecordedRequest request = m_atl->server.requests().first();
        QCOMPARE(request.path, QStringLiteral("/api/share-codes/ab/c?d"));
        QVERIFY(request.query.isEmpty());
        // A good reply ends in one dataChanged signal. The failures are seen in the log instead,
        // so the wait has to pick its sign by row. Comparing right after the request arrives would
        // be too early, as the reply is still on its way.
        if (logged.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 10000);
        else
            QTRY_VERIFY2_WITH_TIMEOUT(log.contains(logged), qPrintable(log.lines().join('\n')), 10000);
        QCOMPARE(model.getResult().join('|'), result);
    }

    void dialogByMouseAndKeys()
    {
        QWidget parent;
        parent.resize(700, 500);
        parent.show();
        AtlUserInteractionSupportImpl support(&parent);
        // Plain Trees starts checked, Shaders pulls in the library Core Lib, and Minimap is only
        // recommended. That gives each button in the dialog a different result to show.
        const auto offered = mods({"Minimap:recommended", "Shaders:colour=red,dep=Core Lib", "Core Lib:library",
                                   "Fancy Trees:group=trees", "Plain Trees:group=trees,selected"});
        m_atl->server.route("GET", "/api/share-codes/CODE1",
                            FakeReply::json(QByteArray(R"({"error": false, "code": 200, "data": {"pack": "P", "version": "1",
                                "mods": {"optional": [{"name": "Fancy Trees", "selected": true}]}}})")));
        QStringList steps;
        // Armed before chooseOptionalMods(), which blocks until the dialog closes. The lambda runs
        // inside that call, and a failed comparison in it leaves the lambda only, so the states
        // are gathered in steps and compared once the dialog is gone.
        whenModal<AtlOptionalModDialog>(this, [&](AtlOptionalModDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QCoreApplication::translate("AtlOptionalModDialog", "Select Mods To Install"));
            QCOMPARE(dialog->parentWidget(), &parent);
            QVERIFY(button(dialog, "installButton")->isDefault());
            auto *view = dialog->findChild<ModListView *>(QStringLiteral("treeView"));
            QVERIFY(view);
            QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(view->header()->sectionResizeMode(2), QHeaderView::Stretch);
            UiShots::save(dialog, QStringLiteral("newinstance"), QStringLiteral("AtlOptionalModDialog"));
            // Row 1 is Shaders. The click adds Core Lib, and Plain Trees is still checked from the
            // start.
            FileTreeClicks::clickCheckBox(*view, view->model()->index(1, 0));
            steps << dialog->getResult().join('|');
            QTest::mouseClick(button(dialog, "clearAllButton"), Qt::LeftButton);
            steps << dialog->getResult().join('|');
            QTest::mouseClick(button(dialog, "selectRecommendedButton"), Qt::LeftButton);
            steps << dialog->getResult().join('|');

            // An empty code is refused; a typed one loads its selection.
            whenModal<QInputDialog>(this, [](QInputDialog *input) {
                QCOMPARE(input->windowTitle(), QCoreApplication::translate("AtlOptionalModDialog", "Select a share code"));
                QCOMPARE(input->labelText(), QCoreApplication::translate("AtlOptionalModDialog", "Share code:"));
                QTest::keyClick(input, Qt::Key_Return);
            });
            ModalAnswerer refusal({QMessageBox::Ok});
            QTest::mouseClick(button(dialog, "shareCodeButton"), Qt::LeftButton);
            QCOMPARE(refusal.texts, QStringList{QCoreApplication::translate("AtlOptionalModDialog", "No share code specified!")});
            whenModal<QInputDialog>(this, [](QInputDialog *input) {
                QTest::keyClicks(input->findChild<QLineEdit *>(), "CODE1");
                QTest::keyClick(input, Qt::Key_Return);
            });
            QTest::mouseClick(button(dialog, "shareCodeButton"), Qt::LeftButton);
            // The selection is fetched over the network, so the state before, Minimap, stays until
            // the reply is in.
            QTRY_COMPARE_WITH_TIMEOUT(dialog->getResult().join('|'), QStringLiteral("Fancy Trees"), 10000);
            steps << dialog->getResult().join('|');
            UiShots::save(dialog, QStringLiteral("newinstance"), QStringLiteral("AtlOptionalModDialog-shared"));
            QTest::mouseClick(button(dialog, "installButton"), Qt::LeftButton);
        });
        const auto chosen = support.chooseOptionalMods(version(), offered);
        QCOMPARE(steps, QStringList({"Shaders|Core Lib|Plain Trees", "", "Minimap", "Fancy Trees"}));
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, QList<QString>{"Fancy Trees"});

        // Escape cancels: no value.
        whenModal<AtlOptionalModDialog>(this, [](AtlOptionalModDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        // No value differs from an empty list: an empty list is a choice to install no optional
        // mod, while no value means that the player backed out.
        QVERIFY(!support.chooseOptionalMods(version(), offered).has_value());
    }

    void messageAndParent()
    {
        // On the heap, because the test deletes it while the support object lives on.
        auto *parent = new QWidget;
        parent->show();
        AtlUserInteractionSupportImpl support(parent);
        ModalAnswerer answerer({QMessageBox::Ok});
        support.displayMessage(QStringLiteral("Welcome to the pack"));
        QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("AtlUserInteractionSupportImpl", "Installing")});
        QCOMPARE(answerer.texts, QStringList{"Welcome to the pack"});

        // The page went away before the install asked: the dialog opens over the active window.
        delete parent;
        QWidget other;
        other.show();
        // Names the active window directly, so the test doesn't depend on a window manager giving
        // the focus.
        QApplication::setActiveWindow(&other);
        QWidget *seenParent = nullptr;
        whenModal<AtlOptionalModDialog>(this, [&](AtlOptionalModDialog *dialog) {
            seenParent = dialog->parentWidget();
            dialog->reject();
        });
        QVERIFY(!support.chooseOptionalMods(version(), mods({"A"})).has_value());
        QCOMPARE(seenParent, &other);
    }
};

QTEST_MAIN(AtlOptionalModsTest)
#include "tst_AtlOptionalMods.moc"
