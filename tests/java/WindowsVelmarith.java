package com.corvane.profiler.mireth.windows;

import java.util.ArrayList;

/** The profiler's side of the native method. */
final class WindowsVelmarith {
  /** Unless null, thrown by every attempt to build a result. */
  static volatile RuntimeException resultFailure;

  static {
    System.loadLibrary("pelloran");
  }

  record ResolveResult(String error, ArrayList<String> names, String log) {
    ResolveResult {
      if (resultFailure != null) {
        throw resultFailure;
      }
    }
  }

  static native ResolveResult doResolve(String debugHelpPath, String searchPath, String modulePath,
      ArrayList<String> hexOffsets, int imageSize, byte[] debugDirectories);
}
