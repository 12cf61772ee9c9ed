<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QThread</name>
    <message>
        <source>正常</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Fault</translation>
    </message>
    <message>
        <source>log creat error!</source>
        <translation>Cannot create the log file!</translation>
    </message>
</context>
</TS>
