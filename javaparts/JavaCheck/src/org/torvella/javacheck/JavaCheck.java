package org.torvella.javacheck;

/**
 * Prints facts about the running JVM as key=value lines for the launcher's Java probe.
 * The launcher reads os.arch, java.version and java.vendor; an exit code of 1 means failure.
 */
public final class JavaCheck {
    private static final String[] KEYS = {"os.arch", "java.version", "java.vendor"};

    private JavaCheck() {}

    public static void main(String[] args) {
        StringBuilder out = new StringBuilder();
        for (String key : KEYS) {
            String value = System.getProperty(key);
            if (value == null) {
                continue;
            }
            // One property per line whatever the platform's line separator; a value with a
            // line break of its own must not split into a second, bogus line.
            out.append(key).append('=').append(value.replace('\r', ' ').replace('\n', ' ')).append('\n');
        }
        System.out.print(out);
        System.out.flush();
        System.exit(System.out.checkError() ? 1 : 0);
    }
}
