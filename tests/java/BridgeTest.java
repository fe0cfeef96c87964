package com.corvane.profiler.mireth.windows;

import static com.corvane.profiler.mireth.windows.Checks.*;
import static com.corvane.profiler.mireth.windows.WindowsVelmarith.doResolve;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Properties;
import java.util.concurrent.Callable;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/** Every public instance method is a test, and runs on a fresh engine. */
public final class BridgeTest {
  private static final String SAMPLE = System.getProperty("samples") + "/sample";
  private static final byte[] NO_BLOB = {};

  public static void main(String[] arguments) throws Exception {
    for (Method test : BridgeTest.class.getDeclaredMethods()) {
      if (test.getModifiers() == Modifier.PUBLIC) {
        System.out.println(test.getName());
        StandIn.reset();
        test.invoke(new BridgeTest());
      }
    }
  }

  private static void expectGoodRequestSucceeds() {
    expect(resolve("good.dll", list("2")), success(null, "good.dll!2"));
  }

  public void suppliedBlob() {
    expect(
        resolve("a.dll", list("0x1F0", "3", "-10")), success(null, "a.dll!1f0", "a.dll", "a.dll"));
    expectPart(StandIn.takeCalls(), "0x10000000, 0x1000, {24, 1, 01ff, 0}");
    expect(resolve("a.dll", list()), success(null));
  }

  public void moduleReadFromItsFile() throws Exception {
    var facts = new Properties();
    try (var file = Files.newInputStream(Path.of(SAMPLE + ".properties"))) {
      facts.load(file);
    }
    expect(doResolve("dbghelp.dll", "", SAMPLE + ".dll", list("1000"), 1, NO_BLOB),
        success(null, SAMPLE + ".dll!1000"));
    expectPart(StandIn.takeCalls(),
        "0x%s, {24, 1, %s, 0}".formatted(facts.get("sizeOfImage"), facts.get("blob")));
  }

  public void logInBothShapes() {
    StandIn.sendEvents();
    expect(resolve("a.dll", list("2")),
        success("loading a.dll, code: 1\nsearching a.dll, code: 2\n", "a.dll!2"));
    expect(doResolve("dbghelp.dll", "", "none.dll", list(), 0, NO_BLOB),
        failure(null, "LoadLibraryExA('none.dll'), winapi error code: 2"));
    StandIn.fail("SymLoadModuleEx", 5);
    expect(resolve("b.dll", list("2")),
        failure("loading b.dll, code: 1\n", "SymLoadModuleEx('b.dll'), winapi error code: 5"));
  }

  public void textOutsideAscii() {
    String path = "caf\u00e9-\u4e16-\ud83d\ude00-\0.dll";
    expect(resolve(path, list("2", "3")), success(null, path + "!2", path));
    expect(resolve(path, list(path.substring(3))),
        failure(null, "Invalid offset '" + path.substring(3) + "'"));
  }

  public void nameThatIsNotUtf8() {
    StandIn.nameSymbols(new byte[] {'c', 'a', 'f', (byte) 0xE9});
    expectPart(resolve("a.dll", list("2")).names().get(0), "caf");
  }

  @SuppressWarnings({"rawtypes", "unchecked"})
  public void badArguments() {
    expect(doResolve(null, "", "", list(), 0, NO_BLOB),
        failure(null, "Null argument 'debugHelpPath'"));
    expect(
        doResolve("", null, "", list(), 0, NO_BLOB), failure(null, "Null argument 'searchPath'"));
    expect(resolve(null, list()), failure(null, "Null argument 'modulePath'"));
    expect(resolve("", null), failure(null, "Null argument 'hexOffsets'"));
    expect(
        doResolve("", "", "", list(), 0, null), failure(null, "Null argument 'debugDirectories'"));
    expect(resolve("", list("2", null)), failure(null, "hexOffsets[1] is not a string"));
    expect(resolve("", new ArrayList(Collections.singleton(2))),
        failure(null, "hexOffsets[0] is not a string"));
    expect(resolve("", list("0x")), failure(null, "Invalid offset '0x'"));
    expect(resolve("", list("80000000")), failure(null, "Offset out of range '80000000'"));
    expect(StandIn.takeCalls(), "");
    expectGoodRequestSucceeds();
  }

  public void exhaustedNativeMemory() {
    StandIn.exhaustMemory(true);
    var result = resolve("a.dll", list("2"));
    StandIn.exhaustMemory(false);
    expect(result, failure(null, "Out of memory"));
    expectGoodRequestSucceeds();
  }

  public void exhaustedJavaHeap() {
    var unnamed = new ArrayList<>(Collections.nCopies(100, "1"));
    expect(
        thrownBy(() -> resolve("x".repeat(1 << 20), unnamed)).getClass(), OutOfMemoryError.class);
    expectGoodRequestSucceeds();
  }

  public void listWithANegativeSize() {
    var offsets = new ArrayList<String>() {
      @Override
      public int size() {
        return -1;
      }
    };
    expectPart(resolve("a.dll", offsets).error(), "Internal error: ");
    expectGoodRequestSucceeds();
  }

  public void listThatThrows() {
    var exception = new IllegalStateException();
    var offsets = new ArrayList<>(list("2")) {
      @Override
      public String get(int index) {
        throw exception;
      }
    };
    expect(thrownBy(() -> resolve("a.dll", offsets)), exception);
    expectGoodRequestSucceeds();
  }

  public void resultThatCannotBeBuilt() {
    var exception = new IllegalStateException();
    WindowsVelmarith.resultFailure = exception;
    expect(thrownBy(() -> resolve("a.dll", list("2"))), exception);
    expect(thrownBy(() -> resolve("a.dll", list("zz"))), exception);
    WindowsVelmarith.resultFailure = null;
    expectGoodRequestSucceeds();
  }

  public void severalThreads() throws Exception {
    StandIn.sendEvents();
    var tasks = new ArrayList<Callable<Void>>();
    for (int index = 0; index < 8; ++index) {
      String module = index + ".dll";
      String event = "searching " + module + ", code: 2\n";
      tasks.add(() -> {
        expect(resolve(module, list()), success("loading " + module + ", code: 1\n"));
        for (int round = 0; round < 500; ++round) {
          expect(resolve(module, list("2", "3")), success(event + event, module + "!2", module));
        }
        return null;
      });
    }
    var pool = Executors.newFixedThreadPool(tasks.size());
    try {
      for (Future<Void> outcome : pool.invokeAll(tasks)) {
        outcome.get();
      }
    } finally {
      pool.shutdown();
    }
  }
}
