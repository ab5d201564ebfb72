package org.torvella.standin.agent;

import java.lang.instrument.Instrumentation;

/**
 * Stands in for the authentication agent when the build was not given the real one. It
 * changes nothing in the game: it only says that it was loaded and which site it was given,
 * and leaves both in system properties, so that a launch can be checked end to end.
 */
public final class AuthAgentStandIn {
    private AuthAgentStandIn() {
    }

    public static void premain(String args, Instrumentation instrumentation) {
        final String site = args == null ? "" : args;
        System.setProperty("torvella.standin.authAgent", "loaded");
        System.setProperty("torvella.standin.authAgent.site", site);
        System.err.println("Torvella stand-in authentication agent loaded for '" + site + "'");
    }
}
