package com.corvane.profiler.mireth.windows;

/** Steers the stand-in platform, which tests/support/script.h describes. */
final class StandIn {
  static {
    System.loadLibrary("pelloran");
  }

  static native void reset();

  static native void sendEvents();

  static native void fail(String function, int lastError);

  /** Gives every symbol a name of these bytes. */
  static native void nameSymbols(byte[] name);

  /** Fails this thread's native allocations, or stops doing so. */
  static native void exhaustMemory(boolean exhausted);

  /** The calls seen since the last time, one to a line. */
  static native String takeCalls();
}
