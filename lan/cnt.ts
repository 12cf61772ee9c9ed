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
        <source>This feature is not available in this build.</source>
        <translation>此版本不提供該功能。</translation>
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
    <name>QCustomPlot</name>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>强弱评估</source>
        <translation>強弱評估</translation>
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
    <name>subDialog_batchSet</name>
    <message>
        <source>参数批量修改</source>
        <translation>參數批量修改</translation>
    </message>
    <message>
        <source>起始地址：</source>
        <translation>起始地址：</translation>
    </message>
    <message>
        <source>设定板数：</source>
        <translation>設定板數：</translation>
    </message>
    <message>
        <source>设定项目：</source>
        <translation>設定項目：</translation>
    </message>
    <message>
        <source>接收增益1</source>
        <translation>接收增益1</translation>
    </message>
    <message>
        <source>接收增益2</source>
        <translation>接收增益2</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>發射功率</translation>
    </message>
    <message>
        <source>设定参数：</source>
        <translation>設定參數：</translation>
    </message>
    <message>
        <source>设 置</source>
        <translation>設 置</translation>
    </message>
    <message>
        <source>起始地址超出范围</source>
        <translation>起始地址超出範圍</translation>
    </message>
    <message>
        <source>设定板数超出范围</source>
        <translation>設定板數超出範圍</translation>
    </message>
    <message>
        <source>选择正确的设定项目</source>
        <translation>選擇正確的設定項目</translation>
    </message>
    <message>
        <source>选择正确的设定参数</source>
        <translation>選擇正確的設定參數</translation>
    </message>
</context>
<context>
    <name>subDialog_gainTable</name>
    <message>
        <source>信号增益调节</source>
        <translation>信號增益調節</translation>
    </message>
    <message>
        <source>板地址</source>
        <translation>板地址</translation>
    </message>
    <message>
        <source>0轴增益1</source>
        <translation>0軸增益1</translation>
    </message>
    <message>
        <source>0轴增益2</source>
        <translation>0軸增益2</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>發射功率</translation>
    </message>
    <message>
        <source>0轴增益1[用户]</source>
        <translation>0軸增益1[用戶]</translation>
    </message>
    <message>
        <source>0轴增益2[用户]</source>
        <translation>0軸增益2[用戶]</translation>
    </message>
    <message>
        <source>发射功率[用户]</source>
        <translation>發射功率[用戶]</translation>
    </message>
    <message>
        <source>接收增益1 (0~7)</source>
        <translation>接收增益1 (0~7)</translation>
    </message>
    <message>
        <source>接收增益2 (0~3)</source>
        <translation>接收增益2 (0~3)</translation>
    </message>
    <message>
        <source>自动增益调整</source>
        <translation>自動增益調整</translation>
    </message>
    <message>
        <source>各轴增益独立调整</source>
        <translation>各軸增益獨立調整</translation>
    </message>
    <message>
        <source>同轴增益均衡</source>
        <translation>同軸增益均衡</translation>
    </message>
    <message>
        <source>使能串口报告</source>
        <translation>使能串口報告</translation>
    </message>
    <message>
        <source>OVX串口协议</source>
        <translation>OVX串口協議</translation>
    </message>
    <message>
        <source>Korvane串口协议</source>
        <translation>Korvane串口協議</translation>
    </message>
    <message>
        <source>Belmor手势协议</source>
        <translation>Belmor手勢協議</translation>
    </message>
    <message>
        <source>BelmorOSD协议</source>
        <translation>BelmorOSD協議</translation>
    </message>
    <message>
        <source>TarvikOSD协议</source>
        <translation>TarvikOSD協議</translation>
    </message>
    <message>
        <source>Dovrel中控板协议</source>
        <translation>Dovrel中控板協議</translation>
    </message>
    <message>
        <source>Pemtra无安卓OSD</source>
        <translation>Pemtra無安卓OSD</translation>
    </message>
    <message>
        <source>3M EXII 协议</source>
        <translation>3M EXII 協議</translation>
    </message>
    <message>
        <source>Ulvane</source>
        <translation>Ulvane</translation>
    </message>
    <message>
        <source>Kestor定制协议</source>
        <translation>Kestor定製協議</translation>
    </message>
    <message>
        <source>IR军工</source>
        <translation>IR軍工</translation>
    </message>
    <message>
        <source>PemtraQM470安卓OSD上拉手势</source>
        <translation>PemtraQM470安卓OSD上拉手勢</translation>
    </message>
    <message>
        <source>新Ulvane协议</source>
        <translation>新Ulvane協議</translation>
    </message>
    <message>
        <source>DranvikRB26主板协议</source>
        <translation>DranvikRB26主板協議</translation>
    </message>
    <message>
        <source>[用户]</source>
        <translation>[用戶]</translation>
    </message>
    <message>
        <source>读 取</source>
        <translation>讀 取</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation>批量修改</translation>
    </message>
    <message>
        <source>下 载</source>
        <translation>下 載</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>恢復出廠參數</translation>
    </message>
    <message>
        <source>重 启</source>
        <translation>重 啟</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>設備未連接</translation>
    </message>
    <message>
        <source>参数下载失败！</source>
        <translation>參數下載失敗！</translation>
    </message>
    <message>
        <source>采样点</source>
        <translation>採樣點</translation>
    </message>
    <message>
        <source>采样点[用户]</source>
        <translation>採樣點[用戶]</translation>
    </message>
    <message>
        <source>设备忙，请稍后再试！</source>
        <translation>設備忙，請稍後再試！</translation>
    </message>
    <message>
        <source>下载参数，请确认？</source>
        <translation>下載參數，請確認？</translation>
    </message>
    <message>
        <source>用户参数将被删除，且不可恢复，确定吗？</source>
        <translation>用戶參數將被刪除，且不可恢復，確定嗎？</translation>
    </message>
    <message>
        <source>参数正在下载，请稍后再试！</source>
        <translation>參數正在下載，請稍後再試！</translation>
    </message>
    <message>
        <source>设备参数未读取完成，请稍后再试！</source>
        <translation>設備參數未讀取完成，請稍後再試！</translation>
    </message>
    <message>
        <source>参数太多，需要修改程序！</source>
        <translation>參數太多，需要修改程序！</translation>
    </message>
    <message>
        <source>参数块大小无效，不能下载！</source>
        <translation>參數塊大小無效，不能下載！</translation>
    </message>
    <message>
        <source>参数块地址无效，不能下载！</source>
        <translation>參數塊地址無效，不能下載！</translation>
    </message>
    <message>
        <source>增益1越限[0,7]</source>
        <translation>增益1越限[0,7]</translation>
    </message>
    <message>
        <source>增益2越限[0,3]</source>
        <translation>增益2越限[0,3]</translation>
    </message>
    <message>
        <source>发射功率越限[0,7]</source>
        <translation>發射功率越限[0,7]</translation>
    </message>
    <message>
        <source>采样点越限[0,255]</source>
        <translation>採樣點越限[0,255]</translation>
    </message>
    <message>
        <source>board</source>
        <translation>板</translation>
    </message>
</context>
<context>
    <name>subDialog_report</name>
    <message>
        <source>检测报告</source>
        <translation>檢測報告</translation>
    </message>
    <message>
        <source>打开其他报表</source>
        <translation>打開其他報表</translation>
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
<context>
    <name>subw_diagnostic</name>
    <message>
        <source>诊 断</source>
        <translation>診 斷</translation>
    </message>
    <message>
        <source>重新诊断</source>
        <translation>重新診斷</translation>
    </message>
    <message>
        <source>查看报表</source>
        <translation>查看報表</translation>
    </message>
    <message>
        <source>输出报表</source>
        <translation>輸出報表</translation>
    </message>
    <message>
        <source>轴</source>
        <translation>軸</translation>
    </message>
    <message>
        <source>个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：</source>
        <translation>個燈信號低（請檢查觸摸框內是否有遮擋，如無遮擋則為故障）, 位置：</translation>
    </message>
    <message>
        <source>轴发射</source>
        <translation>軸發射</translation>
    </message>
    <message>
        <source>轴接收</source>
        <translation>軸接收</translation>
    </message>
    <message>
        <source>个灯不工作, 位置：</source>
        <translation>個燈不工作, 位置：</translation>
    </message>
    <message>
        <source>检测时间</source>
        <translation>檢測時間</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>型號：</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>序列號：</translation>
    </message>
    <message>
        <source>硬件版本：</source>
        <translation>硬件版本：</translation>
    </message>
    <message>
        <source>BOOT版本：</source>
        <translation>BOOT版本：</translation>
    </message>
    <message>
        <source>固件版本：</source>
        <translation>固件版本：</translation>
    </message>
    <message>
        <source>固件状态：</source>
        <translation>固件狀態：</translation>
    </message>
    <message>
        <source>最大点数：</source>
        <translation>最大點數：</translation>
    </message>
    <message>
        <source>总轴数: </source>
        <translation>總軸數: </translation>
    </message>
    <message>
        <source>X轴数: </source>
        <translation>X軸數: </translation>
    </message>
    <message>
        <source>Y轴数: </source>
        <translation>Y軸數: </translation>
    </message>
    <message>
        <source>X轴灯数: </source>
        <translation>X軸燈數: </translation>
    </message>
    <message>
        <source>Y轴灯数: </source>
        <translation>Y軸燈數: </translation>
    </message>
    <message>
        <source>自检合格</source>
        <translation>自檢合格</translation>
    </message>
    <message>
        <source>自检不合格</source>
        <translation>自檢不合格</translation>
    </message>
    <message>
        <source>设备可能有问题，请插拔USB，请重新检查</source>
        <translation>設備可能有問題，請插拔USB，請重新檢查</translation>
    </message>
    <message>
        <source>X轴整板信号低</source>
        <translation>X軸整板信號低</translation>
    </message>
    <message>
        <source>Y轴整板信号低</source>
        <translation>Y軸整板信號低</translation>
    </message>
    <message>
        <source>未检测到信号</source>
        <translation>未檢測到信號</translation>
    </message>
    <message>
        <source>PCBA_Report file create fail!</source>
        <translation>PCBA_Report文件創建失敗!</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>設備未連接</translation>
    </message>
    <message>
        <source>请清空触摸框内遮挡物</source>
        <translation>請清空觸摸框內遮擋物</translation>
    </message>
    <message>
        <source>5秒钟后开始诊断...</source>
        <translation>5秒鐘後開始診斷...</translation>
    </message>
    <message>
        <source>正在检测,请稍等...</source>
        <translation>正在檢測,請稍等...</translation>
    </message>
</context>
<context>
    <name>subw_productInfo</name>
    <message>
        <source>产品信息</source>
        <translation>產品信息</translation>
    </message>
    <message>
        <source>设备路径：</source>
        <translation>設備路徑：</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>PCBA板数</source>
        <translation>PCBA板數</translation>
    </message>
    <message>
        <source>红外灯管数</source>
        <translation>紅外燈管數</translation>
    </message>
    <message>
        <source>X轴：</source>
        <translation>X軸：</translation>
    </message>
    <message>
        <source>Y轴：</source>
        <translation>Y軸：</translation>
    </message>
    <message>
        <source>尺寸：</source>
        <translation>尺寸：</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>产品型号：</source>
        <translation>產品型號：</translation>
    </message>
    <message>
        <source>硬件信息：</source>
        <translation>硬件信息：</translation>
    </message>
    <message>
        <source>固件信息：</source>
        <translation>固件信息：</translation>
    </message>
    <message>
        <source>出厂时间：</source>
        <translation>出廠時間：</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>序列號：</translation>
    </message>
    <message>
        <source>使能串口报告</source>
        <translation>使能串口報告</translation>
    </message>
    <message>
        <source>OVX串口协议</source>
        <translation>OVX串口協議</translation>
    </message>
    <message>
        <source>Korvane串口协议</source>
        <translation>Korvane串口協議</translation>
    </message>
    <message>
        <source>Belmor手势协议</source>
        <translation>Belmor手勢協議</translation>
    </message>
    <message>
        <source>BelmorOSD协议</source>
        <translation>BelmorOSD協議</translation>
    </message>
    <message>
        <source>TarvikOSD协议</source>
        <translation>TarvikOSD協議</translation>
    </message>
    <message>
        <source>Dovrel中控板协议</source>
        <translation>Dovrel中控板協議</translation>
    </message>
    <message>
        <source>Pemtra无安卓OSD</source>
        <translation>Pemtra無安卓OSD</translation>
    </message>
    <message>
        <source>3M EXII 协议</source>
        <translation>3M EXII 協議</translation>
    </message>
    <message>
        <source>Ulvane</source>
        <translation>Ulvane</translation>
    </message>
    <message>
        <source>Kestor定制协议</source>
        <translation>Kestor定製協議</translation>
    </message>
    <message>
        <source>IR军工</source>
        <translation>IR軍工</translation>
    </message>
    <message>
        <source>PemtraQM470安卓OSD上拉手势</source>
        <translation>PemtraQM470安卓OSD上拉手勢</translation>
    </message>
    <message>
        <source>新Ulvane协议</source>
        <translation>新Ulvane協議</translation>
    </message>
    <message>
        <source>DranvikRB26主板协议</source>
        <translation>DranvikRB26主板協議</translation>
    </message>
    <message>
        <source>[用户]</source>
        <translation>[用戶]</translation>
    </message>
    <message>
        <source>启用串口报告</source>
        <translation>啟用串口報告</translation>
    </message>
    <message>
        <source>读 取</source>
        <translation>讀 取</translation>
    </message>
    <message>
        <source>下 载</source>
        <translation>下 載</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>恢復出廠參數</translation>
    </message>
    <message>
        <source>重 启</source>
        <translation>重 啟</translation>
    </message>
    <message>
        <source>Belmor-OSD协议</source>
        <translation>Belmor-OSD協議</translation>
    </message>
    <message>
        <source>Tarvik-OSD协议</source>
        <translation>Tarvik-OSD協議</translation>
    </message>
    <message>
        <source>OVEX3M EXII协议</source>
        <translation>OVEX3M EXII協議</translation>
    </message>
    <message>
        <source>OrgUlvane协议</source>
        <translation>OrgUlvane協議</translation>
    </message>
    <message>
        <source>Ulvane协议</source>
        <translation>Ulvane協議</translation>
    </message>
    <message>
        <source>Dranvik-RB26主板协议</source>
        <translation>Dranvik-RB26主板協議</translation>
    </message>
    <message>
        <source>设备无法打开！</source>
        <translation>設備無法打開！</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>設備未連接</translation>
    </message>
    <message>
        <source>用户参数将被删除，且不可恢复，确定吗？</source>
        <translation>用戶參數將被刪除，且不可恢復，確定嗎？</translation>
    </message>
</context>
<context>
    <name>subw_signalShow</name>
    <message>
        <source>信号查看</source>
        <translation>信號查看</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>型號：</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>版本號：</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>刷 新</translation>
    </message>
    <message>
        <source>X轴模块数：</source>
        <translation>X軸模塊數：</translation>
    </message>
    <message>
        <source>Y轴模块数：</source>
        <translation>Y軸模塊數：</translation>
    </message>
    <message>
        <source>X轴模块</source>
        <translation>X軸模塊</translation>
    </message>
    <message>
        <source>灯数</source>
        <translation>燈數</translation>
    </message>
    <message>
        <source>Y轴模块</source>
        <translation>Y軸模塊</translation>
    </message>
    <message>
        <source>信号增益调节</source>
        <translation>信號增益調節</translation>
    </message>
    <message>
        <source>板地址：</source>
        <translation>板地址：</translation>
    </message>
    <message>
        <source>0轴增益1：</source>
        <translation>0軸增益1：</translation>
    </message>
    <message>
        <source>0轴增益2：</source>
        <translation>0軸增益2：</translation>
    </message>
    <message>
        <source>自动增益调整</source>
        <translation>自動增益調整</translation>
    </message>
    <message>
        <source>增益表</source>
        <translation>增益表</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>讀取</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>恢復出廠參數</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>重啟</translation>
    </message>
    <message>
        <source>柱图</source>
        <translation>柱圖</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>曲線</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>信号评估</source>
        <translation>信號評估</translation>
    </message>
    <message>
        <source>信号记录</source>
        <translation>信號記錄</translation>
    </message>
    <message>
        <source>强弱评估</source>
        <translation>強弱評估</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>設備未連接</translation>
    </message>
    <message>
        <source>X直扫描</source>
        <translation>X直掃描</translation>
    </message>
    <message>
        <source>Y直扫描</source>
        <translation>Y直掃描</translation>
    </message>
    <message>
        <source>X左扫描</source>
        <translation>X左掃描</translation>
    </message>
    <message>
        <source>X右扫描</source>
        <translation>X右掃描</translation>
    </message>
    <message>
        <source>Y左扫描</source>
        <translation>Y左掃描</translation>
    </message>
    <message>
        <source>Y右扫描</source>
        <translation>Y右掃描</translation>
    </message>
</context>
<context>
    <name>subw_tuio</name>
    <message>
        <source>TUIO</source>
        <translation>TUIO</translation>
    </message>
    <message>
        <source>安装 TUIO v1.0</source>
        <translation>安裝 TUIO v1.0</translation>
    </message>
    <message>
        <source>安装 TUIO v1.1</source>
        <translation>安裝 TUIO v1.1</translation>
    </message>
    <message>
        <source>服务选择：</source>
        <translation>服務選擇：</translation>
    </message>
    <message>
        <source>服务状态：</source>
        <translation>服務狀態：</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>啟動</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>启动 flosc</source>
        <translation>啟動 flosc</translation>
    </message>
    <message>
        <source>删除 flosc 开机启动</source>
        <translation>刪除 flosc 開機啟動</translation>
    </message>
    <message>
        <source>启动 UDP-TCP-Bridge</source>
        <translation>啟動 UDP-TCP-Bridge</translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Bridge</source>
        <translation>停止 UDP-TCP-Bridge</translation>
    </message>
    <message>
        <source>卸载当前服务</source>
        <translation>卸載當前服務</translation>
    </message>
    <message>
        <source>TUIO 参数设置</source>
        <translation>TUIO 參數設置</translation>
    </message>
    <message>
        <source>Enable TUIO</source>
        <translation>啟用 TUIO</translation>
    </message>
    <message>
        <source>Big Point(s) Only (&gt;5cm)</source>
        <translation>僅大觸點 (&gt;5cm)</translation>
    </message>
    <message>
        <source>Touch Size</source>
        <translation>觸點尺寸</translation>
    </message>
    <message>
        <source>Disable Native Touch</source>
        <translation>停用系統觸控</translation>
    </message>
    <message>
        <source>Enable UDP Port</source>
        <translation>啟用 UDP 埠</translation>
    </message>
    <message>
        <source>Enable TCP Port</source>
        <translation>啟用 TCP 埠</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>埠:</translation>
    </message>
    <message>
        <source>Log Lever：</source>
        <translation>日誌級別：</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Cancle</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>刷 新</translation>
    </message>
    <message>
        <source>服务名</source>
        <translation>服務名</translation>
    </message>
    <message>
        <source>显示名</source>
        <translation>顯示名</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Win32服务</source>
        <translation>程式服務</translation>
    </message>
    <message>
        <source>驱动程序服务</source>
        <translation>驅動程式服務</translation>
    </message>
    <message>
        <source>打开服务管理失败！ 需要管理员权限运行！</source>
        <translation>打開服務管理失敗！ 需要管理員權限運行！</translation>
    </message>
    <message>
        <source>获取服务失败</source>
        <translation>獲取服務失敗</translation>
    </message>
    <message>
        <source>获取服务成功</source>
        <translation>獲取服務成功</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>運行</translation>
    </message>
    <message>
        <source>運行</source>
        <translation>運行</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>運行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>有多个 TUIO 服务正在运行状态！请检查。       </source>
        <translation>有多個 TUIO 服務正在運行狀態！請檢查。       </translation>
    </message>
    <message>
        <source>Invalid Device Size</source>
        <translation>無效的設備尺寸</translation>
    </message>
    <message>
        <source>Invalid UDP Host IP Address</source>
        <translation>無效的 UDP 主機 IP 位址</translation>
    </message>
    <message>
        <source>UDP Port Number Select: [1024 ~ 65536]</source>
        <translation>UDP Port Number Select: [1024 ~ 65536]</translation>
    </message>
    <message>
        <source>Invalid TCP Host IP Address</source>
        <translation>無效的 TCP 主機 IP 位址</translation>
    </message>
    <message>
        <source>TCP Port Number Select: [1024 ~ 65536]</source>
        <translation>TCP Port Number Select: [1024 ~ 65536]</translation>
    </message>
    <message>
        <source>正在启动</source>
        <translation>正在啟動</translation>
    </message>
    <message>
        <source>正在运行，确认要停止该服务吗？       </source>
        <translation>正在運行，確認要停止該服務嗎？       </translation>
    </message>
    <message>
        <source>启动服务失败!</source>
        <translation>啟動服務失敗!</translation>
    </message>
    <message>
        <source>停止服务失败!</source>
        <translation>停止服務失敗!</translation>
    </message>
    <message>
        <source>卸载完成，需要重新启动此工具！</source>
        <translation>卸載完成，需要重新啟動此工具！</translation>
    </message>
    <message>
        <source>打开服务失败</source>
        <translation>打開服務失敗</translation>
    </message>
    <message>
        <source>启动服务成功</source>
        <translation>啟動服務成功</translation>
    </message>
    <message>
        <source>启动服务失败</source>
        <translation>啟動服務失敗</translation>
    </message>
    <message>
        <source>停止服务成功</source>
        <translation>停止服務成功</translation>
    </message>
    <message>
        <source>停止服务失败</source>
        <translation>停止服務失敗</translation>
    </message>
    <message>
        <source>删除 flosc 成功！       </source>
        <translation>刪除 flosc 成功！       </translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Brudge 成功！       </source>
        <translation>停止 UDP-TCP-Bridge 成功！       </translation>
    </message>
    <message>
        <source>此系统不支持安装包和卸载程序。</source>
        <translation>此系統不支援安裝包和卸載程式。</translation>
    </message>
    <message>
        <source>删除 flosc 开机启动失败：</source>
        <translation>刪除 flosc 開機啟動失敗：</translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Bridge 失败：</source>
        <translation>停止 UDP-TCP-Bridge 失敗：</translation>
    </message>
    <message>
        <source>无法启动桥接程序：</source>
        <translation>無法啟動橋接程式：</translation>
    </message>
    <message>
        <source>未找到安装包：</source>
        <translation>未找到安裝包：</translation>
    </message>
    <message>
        <source>卸载失败：</source>
        <translation>卸載失敗：</translation>
    </message>
    <message>
        <source>产品代码设置无效：</source>
        <translation>產品代碼設置無效：</translation>
    </message>
    <message>
        <source>安装失败：</source>
        <translation>安裝失敗：</translation>
    </message>
</context>
</TS>
