<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>触摸屏现场工具</source>
        <translation>触摸屏现场工具</translation>
    </message>
    <message>
        <source>   诊 断  </source>
        <translation>   诊 断  </translation>
    </message>
    <message>
        <source>   校 准  </source>
        <translation>   校 准  </translation>
    </message>
    <message>
        <source>   TUIO</source>
        <translation>   TUIO</translation>
    </message>
    <message>
        <source>  产品信息</source>
        <translation>  产品信息</translation>
    </message>
    <message>
        <source>  信号查看</source>
        <translation>  信号查看</translation>
    </message>
    <message>
        <source>  画点测试</source>
        <translation>  画点测试</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>选择语言:</source>
        <translation>选择语言:</translation>
    </message>
    <message>
        <source>NWPushButton</source>
        <translation>NWPushButton</translation>
    </message>
    <message>
        <source>   关于...</source>
        <translation>   关于...</translation>
    </message>
    <message>
        <source>Diagnostic tool</source>
        <translation>诊断工具</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>已连接!</translation>
    </message>
    <message>
        <source>Disconnected!</source>
        <translation>未连接!</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>QThread</name>
    <message>
        <source>PanelConnect</source>
        <translation>面板已连接</translation>
    </message>
    <message>
        <source>PanelUnconnect</source>
        <translation>面板未连接</translation>
    </message>
    <message>
        <source>log creat error!</source>
        <translation>日志文件创建失败!</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>损坏</source>
        <translation>损坏</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>获取数据长度有误，解析失败！</source>
        <translation>获取数据长度有误，解析失败！</translation>
    </message>
</context>
<context>
    <name>subw_about</name>
    <message>
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>statusTip</source>
        <translation>statusTip</translation>
    </message>
    <message>
        <source>accessibleName</source>
        <translation>accessibleName</translation>
    </message>
    <message>
        <source>accessibleDescription</source>
        <translation>accessibleDescription</translation>
    </message>
    <message>
        <source>版本 Version 3.0</source>
        <translation>版本 Version 3.0</translation>
    </message>
    <message>
        <source>发布时间 2020年 9月 1日</source>
        <translation>发布时间 2020年 9月 1日</translation>
    </message>
    <message>
        <source>版权所有 保留所有权利</source>
        <translation>版权所有 保留所有权利</translation>
    </message>
    <message>
        <source>用 户 手 册</source>
        <translation>用 户 手 册</translation>
    </message>
    <message>
        <source>Ovex</source>
        <translation>Ovex</translation>
    </message>
    <message>
        <source>公司logo</source>
        <translation>公司logo</translation>
    </message>
    <message>
        <source>公司名称</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>公司网址</source>
        <translation>公司网址</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
</context>
</TS>
