<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>subw_about</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>用 户 手 册</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>无法打开用户手册：%1</source>
        <translation>Cannot open the user manual: %1</translation>
    </message>
</context>
</TS>
