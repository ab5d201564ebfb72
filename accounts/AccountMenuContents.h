#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QString>

class AccountList;
class MinecraftAccount;

// What the accounts menu and its button show for the account list, row by row: the window
// turns each entry into a menu entry and hands a chosen entry's index back to `choose`.
struct AccountMenuContents {
    // The texts are the main window's, said from here: they keep its translations.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    struct Entry {
        QString text;
        // The account's row in the list, as the entry hands it back.
        int index = -1;
        bool checked = false;
        // Null for an account without a skin face: the window shows its "no account" icon.
        QImage face;
        // Empty past the ninth account.
        QString shortcut;
    };

    // One a row; empty when the list holds no account (the menu then says so).
    QList<Entry> accounts;
    // The "no default account" entry is the checked one.
    bool noDefaultChecked = true;
    // The button's text: the default account's label, or "Accounts".
    QString buttonText;
    QImage buttonFace;
    bool hasDefault = false;

    // A null list gives the contents of an empty one.
    static AccountMenuContents of(const AccountList *accounts);
    // The name the player knows the account by, marked while a game uses it.
    static QString accountInUseLabel(const MinecraftAccount &account);
    // Makes the account of the entry the default; -1, or a row the list no longer has, leaves
    // no default. Nothing for a null list.
    static void choose(AccountList *accounts, int index);
};
