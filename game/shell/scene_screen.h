#pragma once
// The screen that the calling thread's planes are bound to, for the text
// surfaces that scenes make; null when the thread has none.

class CScreenBinding;

CScreenBinding* ThreadScreenBinding();
