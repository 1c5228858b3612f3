// Anchors the library so that it links while it is being built up.
