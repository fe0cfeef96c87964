package com.corvane.profiler.mireth.windows;

import com.corvane.profiler.mireth.windows.WindowsVelmarith.ResolveResult;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Objects;

/** What the Java tests share. */
final class Checks {
  static ArrayList<String> list(String... texts) {
    return new ArrayList<>(Arrays.asList(texts));
  }

  /** A request with a blob, so that the module need not exist. */
  static ResolveResult resolve(String module, ArrayList<String> offsets) {
    return WindowsVelmarith.doResolve(
        "dbghelp.dll", "", module, offsets, 0x1000, new byte[] {1, -1});
  }

  static ResolveResult success(String log, String... names) {
    return new ResolveResult(null, list(names), log);
  }

  static ResolveResult failure(String log, String error) {
    return new ResolveResult(error, null, log);
  }

  static Throwable thrownBy(Runnable action) {
    try {
      action.run();
    } catch (Throwable thrown) {
      return thrown;
    }
    throw new AssertionError("Nothing was thrown");
  }

  static void expect(Object actual, Object expected) {
    if (!Objects.equals(actual, expected)) {
      throw new AssertionError("Expected " + expected + " but got " + actual);
    }
  }

  static void expectPart(String text, String part) {
    if (!text.contains(part)) {
      throw new AssertionError("Expected " + part + " in " + text);
    }
  }
}
