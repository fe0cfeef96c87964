package com.corvane.profiler.mireth.windows;

import static com.corvane.profiler.mireth.windows.Checks.expect;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Supplier;

/**
 * Usage: Benchmark time|memory NAME_LENGTH
 *
 * <p>Times doResolve in turn with a bare loop that makes the same JNI calls and lookups for each
 * offset and stores nothing. Times are only reported; the bounds on memory are enforced.
 */
public final class Benchmark {
  /** Has every lookup give this name at once. */
  private static native void useInstantLookups(String name);

  private static native ArrayList<String> bareLoop(ArrayList<String> offsets);

  private static native void startMeter();

  /** The most native bytes held at once since startMeter, and those still held. */
  private static native long[] stopMeter();

  private static ArrayList<String> offsets(int count) {
    var offsets = new ArrayList<String>(count);
    for (int index = 0; index < count; ++index) {
      offsets.add(Integer.toHexString(4 * index));
    }
    return offsets;
  }

  private static List<String> resolve(ArrayList<String> offsets) {
    return WindowsVelmarith.doResolve("dbghelp.dll", "", "a.dll", offsets, 1 << 30, new byte[1])
        .names();
  }

  private static double peakBytesPerOffset(ArrayList<String> offsets, String name) {
    startMeter();
    for (int request = 0; request < 3; ++request) {
      resolve(offsets);
    }
    long[] peakAndHeld = stopMeter();
    expect(peakAndHeld[1], 0L);
    double overhead = (double) peakAndHeld[0] / offsets.size() - name.length();
    if (overhead <= 0 || overhead > 128) {
      throw new AssertionError(overhead + " bytes an offset beyond its name");
    }
    return overhead;
  }

  private static double nanosecondsPerOffset(int count, Supplier<List<String>> action) {
    long start = System.nanoTime();
    List<String> names = action.get();
    long elapsed = System.nanoTime() - start;
    expect(names.size(), count);
    return (double) elapsed / count;
  }

  private static double median(double[] values) {
    Arrays.sort(values);
    return values[values.length / 2];
  }

  private static String compareTimes(ArrayList<String> offsets) {
    int count = offsets.size();
    int rounds = Math.max(15, 3_000_000 / count);
    double[] library = new double[rounds];
    double[] bare = new double[rounds];
    for (int round = 0; round < rounds; ++round) {
      library[round] = nanosecondsPerOffset(count, () -> resolve(offsets));
      bare[round] = nanosecondsPerOffset(count, () -> bareLoop(offsets));
    }
    return ", doResolve %4.0f ns, bare loop %4.0f ns, ratio %.2f".formatted(
        median(library), median(bare), median(library) / median(bare));
  }

  public static void main(String[] arguments) {
    boolean timed = arguments[0].equals("time");
    String name = "f".repeat(Integer.parseInt(arguments[1]));
    StandIn.reset();
    useInstantLookups(name);
    expect(resolve(offsets(1)), List.of(name));
    for (int count : new int[] {1_000, 100_000, 1_000_000}) {
      var offsets = offsets(count);
      System.out.printf("%d-byte names, %,9d offsets, each: name + %2.0f bytes%s%n", name.length(),
          count, peakBytesPerOffset(offsets, name), timed ? compareTimes(offsets) : "");
    }
  }
}
