<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>触摸屏现场工具</source>
        <translation>觸摸屏現場工具</translation>
    </message>
    <message>
        <source>   诊 断  </source>
        <translation>   診 斷  </translation>
    </message>
    <message>
        <source>   校 准  </source>
        <translation>   校 準  </translation>
    </message>
    <message>
        <source>   TUIO</source>
        <translation>   TUIO</translation>
    </message>
    <message>
        <source>  产品信息</source>
        <translation>  產品信息</translation>
    </message>
    <message>
        <source>  信号查看</source>
        <translation>  信號查看</translation>
    </message>
    <message>
        <source>  画点测试</source>
        <translation>  畫點測試</translation>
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
        <translation>選擇語言:</translation>
    </message>
    <message>
        <source>NWPushButton</source>
        <translation>NWPushButton</translation>
    </message>
    <message>
        <source>   关于...</source>
        <translation>   關於...</translation>
    </message>
    <message>
        <source>Diagnostic tool</source>
        <translation>診斷工具</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>已連接!</translation>
    </message>
    <message>
        <source>Disconnected!</source>
        <translation>未連接!</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>QThread</name>
    <message>
        <source>PanelConnect</source>
        <translation>面板已連接</translation>
    </message>
    <message>
        <source>PanelUnconnect</source>
        <translation>面板未連接</translation>
    </message>
    <message>
        <source>log creat error!</source>
        <translation>日誌文件創建失敗!</translation>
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
        <translation>損壞</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>获取数据长度有误，解析失败！</source>
        <translation>獲取數據長度有誤，解析失敗！</translation>
    </message>
</context>
<context>
    <name>subw_about</name>
    <message>
        <source>关于</source>
        <translation>關於</translation>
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
        <translation>發佈時間 2020年 9月 1日</translation>
    </message>
    <message>
        <source>版权所有 保留所有权利</source>
        <translation>版權所有 保留所有權利</translation>
    </message>
    <message>
        <source>用 户 手 册</source>
        <translation>用 戶 手 冊</translation>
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
        <translation>公司名稱</translation>
    </message>
    <message>
        <source>公司网址</source>
        <translation>公司網址</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
</context>
</TS>
