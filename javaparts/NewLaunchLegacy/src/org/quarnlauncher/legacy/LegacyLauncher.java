package org.quarnlauncher.legacy;

import java.util.ArrayList;
import java.util.List;

import org.quarnlauncher.EntryPoint;
import org.quarnlauncher.LaunchScript;

/**
 * Starts old game versions, whose main class takes the player name and session as its first
 * two arguments when the version gives no argument template of its own.
 */
public final class LegacyLauncher {
    private LegacyLauncher() {}

    public static void main(String[] args) {
        System.err.println("The legacy launcher is started by org.quarnlauncher.EntryPoint.");
        System.exit(2);
    }

    public static int launch(LaunchScript script) {
        String mainClass = script.first("mainClass", "");
        if (mainClass.isEmpty()) {
            System.err.println("The launch script names no main class.");
            return 2;
        }
        List<String> params = new ArrayList<String>(script.all("param"));
        if (params.isEmpty()) {
            params.add(script.first("userName", "Player"));
            params.add(script.first("sessionId", "-"));
        }
        EntryPoint.addJoinArguments(script, params);
        String title = script.first("windowTitle", "");
        if (!title.isEmpty()) {
            System.setProperty("minecraft.applet.WindowTitle", title);
        }
        return EntryPoint.invokeMain(mainClass, params);
    }
}
