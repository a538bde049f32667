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
    std::string getMessage() const override { return "配列範囲外へのメモリへのアクセス"; }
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
        : message_(message.empty() ? std::string("実行時例外（範囲外の数値が指定されている)")
                                   : std::move(message)) {}
    std::string getMessage() const override { return message_; }

private:
    std::string message_;
};
