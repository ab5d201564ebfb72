package org.example.standin;

import java.io.File;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.util.Arrays;

/**
 * Stands in for the game in the launch tests: records its arguments in "standin-args.txt" of the
 * working folder (one per line, so a test can see that the game ran without reading its log),
 * prints them, a few log4j events and plain lines, and exits with the code in "exitcode.txt" of
 * the working folder (0 without one), after TH_STANDIN_GAME_SECONDS when that is set.
 */
public final class Game {
    private Game() {}

    public static void main(String[] args) throws Exception {
        Files.write(new File("standin-args.txt").toPath(), Arrays.asList(args), Charset.forName("UTF-8"));
        for (String arg : args) {
            System.out.println("arg: " + arg);
        }
        System.out.println("<log4j:Event logger=\"net.minecraft.client.Minecraft\" timestamp=\"1700000000000\" "
                + "level=\"INFO\" thread=\"Render thread\">");
        System.out.println("  <log4j:Message><![CDATA[Setting user: standin]]></log4j:Message>");
        System.out.println("</log4j:Event>");
        System.out.println("<log4j:Event logger=\"net.minecraft.client.Minecraft\" timestamp=\"1700000000000\" "
                + "level=\"WARN\" thread=\"Render thread\">");
        System.out.println("  <log4j:Message><![CDATA[Something looks odd]]></log4j:Message>");
        System.out.println("</log4j:Event>");
        System.out.println("[12:00:00] [main/ERROR]: a plain error line");
        System.out.println("!![WARN]!a prefixed warning");
        System.out.flush();
        System.err.println("java.lang.IllegalStateException: on standard error");
        System.err.flush();
        // Walked by hand (scripts/run --fakes) the game stays a while, so that the launcher's
        // running state can be seen; the tests never set it and the game ends at once.
        String stay = System.getenv("TH_STANDIN_GAME_SECONDS");
        if (stay != null && !stay.trim().isEmpty()) {
            Thread.sleep(Long.parseLong(stay.trim()) * 1000L);
        }
        File codeFile = new File("exitcode.txt");
        int code = 0;
        if (codeFile.isFile()) {
            code = Integer.parseInt(new String(Files.readAllBytes(codeFile.toPath()), Charset.forName("UTF-8")).trim());
        }
        System.exit(code);
    }
}
