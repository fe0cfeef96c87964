package com.corvane.profiler.mireth.windows;

import static com.corvane.profiler.mireth.windows.Checks.*;

import java.net.URL;
import java.net.URLClassLoader;
import java.util.function.Supplier;

/**
 * The shared object is linked to stay in memory. So the record of calls outlives the class loader,
 * and a cleanup in it can only be the work of JNI_OnUnload, not of a destructor.
 */
public final class UnloadTest {
  public static final class Session implements Supplier<String> {
    @Override
    public String get() {
      // Not the whole result: a record's equals leaves its class in a cache of the JDK's.
      expect(resolve("a.dll", list("2")).names(), list("a.dll!2"));
      return StandIn.takeCalls();
    }
  }

  private static String runInNewClassLoader() throws Exception {
    URL[] classes = {UnloadTest.class.getProtectionDomain().getCodeSource().getLocation()};
    try (var loader = new URLClassLoader(classes, ClassLoader.getPlatformClassLoader())) {
      Object session = loader.loadClass(Session.class.getName()).getConstructor().newInstance();
      return (String) ((Supplier<?>) session).get();
    }
  }

  /** The library is refused to a second class loader until the first has been collected. */
  private static String runOnceUnloaded() throws Exception {
    for (int attempt = 1;; ++attempt) {
      System.gc();
      try {
        return runInNewClassLoader();
      } catch (UnsatisfiedLinkError stillLoaded) {
        if (attempt == 200) {
          throw stillLoaded;
        }
        Thread.sleep(50);
      }
    }
  }

  public static void main(String[] arguments) throws Exception {
    String firstCalls = runInNewClassLoader();
    String cleanup =
        "SymUnloadModule64(process, 0x10000001)\nSymCleanup(process)\nFreeLibrary('dbghelp.dll')\n";
    expect(runOnceUnloaded(), cleanup + firstCalls);
  }
}
