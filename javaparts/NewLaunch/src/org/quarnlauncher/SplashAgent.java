package org.quarnlauncher;

import java.lang.instrument.Instrumentation;

/**
 * The launch jar is also named as a Java agent when the server's pack carries its own loading
 * screen: the loading screen reads its font sheet from the splash folder on the class path, so
 * the agent changes nothing in the game. It only has to be loadable, or the Java runtime
 * refuses to start at all.
 */
public final class SplashAgent {
    private SplashAgent() {}

    public static void premain(String args, Instrumentation instrumentation) {}
}
