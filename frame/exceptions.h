#pragma once
// The system's own exception family. Each class answers getMessage with a
// Shift-JIS text; nothing is logged, the catcher decides what to do with it.

#include <string>
#include <utility>

class CException {
public:
    virtual ~CException() = default;
    virtual std::string getMessage() const { return std::string(); }
};

class CIndexOutOfBoundsException : public CException {
public:
    CIndexOutOfBoundsException() = default;
    // `detail` says which entry of what was asked for, so that a list too
    // short for the game can be found and mended.
    explicit CIndexOutOfBoundsException(std::string detail) : detail_(std::move(detail)) {}
    std::string getMessage() const override {
        std::string message = "配列範囲外へのメモリへのアクセス";
        if (!detail_.empty()) message += ": " + detail_;
        return message;
    }

private:
    std::string detail_;
};

class CNullPointerException : public CException {
public:
    std::string getMessage() const override { return "Null pointerからのアクセス"; }
};

class CInterruptedException : public CException {
public:
    std::string getMessage() const override { return "InterruptedException例外が発生"; }
};

class CIllegalMonitorStateException : public CException {
public:
    std::string getMessage() const override { return "CIllegalMonitorStateException例外が発生"; }
};

class CSyntaxException : public CException {
public:
    explicit CSyntaxException(std::string message) : message_(std::move(message)) {}
    std::string getMessage() const override { return message_; }

private:
    std::string message_;
};

class CRuntimeException : public CException {
public:
    explicit CRuntimeException(std::string message)
        : message_(message.empty() ? std::string("実行時例外（範囲外の数値が指定されている)") : std::move(message)) {}
    std::string getMessage() const override { return message_; }

private:
    std::string message_;
};
