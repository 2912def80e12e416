package com.zarn.engine;

// The renderer's native entries, as the engine's Java renderer declares them.
public class EngineRenderer {
    public native void nativeInit(int width, int height);
    public native void nativeRender();
}
