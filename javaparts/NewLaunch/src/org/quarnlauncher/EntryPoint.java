package org.quarnlauncher;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.Charset;
import java.util.ArrayList;
import java.util.List;

/**
 * Runs inside the game's Java: reads the launch script from standard input, waits for the
 * launcher's "launch" or "abort", and starts the game's main class as the script says.
 */
public final class EntryPoint {
    /** Exit code when the script is unusable or the game cannot be started. */
    static final int EXIT_BAD_SCRIPT = 2;
    static final int EXIT_START_FAILED = 3;

    private EntryPoint() {}

    public static void main(String[] args) {
        LaunchScript script = new LaunchScript();
        boolean launch = false;
        try {
            BufferedReader in = new BufferedReader(new InputStreamReader(System.in, Charset.forName("UTF-8")));
            String line;
            while ((line = in.readLine()) != null) {
                if (line.equals("launch")) {
                    launch = true;
                    break;
                }
                if (line.equals("abort")) {
                    break;
                }
                if (!line.isEmpty()) {
                    script.addLine(line);
                }
            }
        } catch (IOException e) {
            System.err.println("Could not read the launch script: " + e);
            System.exit(EXIT_BAD_SCRIPT);
        }
        if (!launch) {
            System.out.println("Launch aborted by the launcher.");
            System.exit(0);
        }
        int code = start(script);
        // After a normal return the game may still run on its own threads: the JVM ends with them.
        if (code != 0) {
            System.exit(code);
        }
    }

    /** Starts the game; returns an exit code only when the game could not be started. */
    static int start(LaunchScript script) {
        String launcher = script.first("launcher", "standard");
        if (launcher.equals("legacy")) {
            try {
                Class<?> legacy = Class.forName("org.quarnlauncher.legacy.LegacyLauncher");
                Method run = legacy.getMethod("launch", LaunchScript.class);
                return (Integer) run.invoke(null, script);
            } catch (ClassNotFoundException e) {
                System.err.println("The legacy launcher is not on the class path.");
                return EXIT_START_FAILED;
            } catch (Exception e) {
                System.err.println("The legacy launcher failed: " + e);
                return EXIT_START_FAILED;
            }
        }
        if (!launcher.equals("standard")) {
            System.err.println("Unknown launcher kind: " + launcher);
            return EXIT_BAD_SCRIPT;
        }
        String mainClass = script.first("mainClass", "");
        if (mainClass.isEmpty()) {
            System.err.println("The launch script names no main class.");
            return EXIT_BAD_SCRIPT;
        }
        List<String> params = new ArrayList<String>(script.all("param"));
        addJoinArguments(script, params);
        return invokeMain(mainClass, params);
    }

    /**
     * Server lines of the script, for argument templates that do not name the server already;
     * the legacy launcher adds them the same way.
     */
    public static void addJoinArguments(LaunchScript script, List<String> params) {
        String address = script.first("serverAddress", "");
        if (address.isEmpty() || params.contains("--server") || params.contains("--quickPlayMultiplayer")) {
            return;
        }
        params.add("--server");
        params.add(address);
        params.add("--port");
        params.add(script.first("serverPort", "25565"));
    }

    /** Calls the class's static main with the arguments; the game's own exit code ends the JVM. */
    public static int invokeMain(String mainClass, List<String> params) {
        Method main;
        try {
            Class<?> cls = Class.forName(mainClass, true, EntryPoint.class.getClassLoader());
            main = cls.getMethod("main", String[].class);
        } catch (ClassNotFoundException e) {
            System.err.println("The main class " + mainClass + " was not found on the class path.");
            return EXIT_START_FAILED;
        } catch (NoSuchMethodException e) {
            System.err.println("The class " + mainClass + " has no main method.");
            return EXIT_START_FAILED;
        }
        if (!Modifier.isStatic(main.getModifiers())) {
            System.err.println("The main method of " + mainClass + " is not static.");
            return EXIT_START_FAILED;
        }
        main.setAccessible(true);
        try {
            main.invoke(null, (Object) params.toArray(new String[0]));
        } catch (java.lang.reflect.InvocationTargetException e) {
            System.err.println("The game ended with an exception:");
            e.getCause().printStackTrace();
            return 1;
        } catch (IllegalAccessException e) {
            System.err.println("The main method of " + mainClass + " cannot be called: " + e);
            return EXIT_START_FAILED;
        }
        return 0;
    }
}
